#pragma once

#include <string>
#include <string_view>

namespace promoe::sim {

// Names of classes, members, commands and arguments, and the texts that filters compare, match without regard to
// case, as the platform's database does. Folding is ASCII only: every name the library sends is ASCII, and a
// non-ASCII code still matches itself exactly.
std::string Fold(std::string_view aText);
bool SameText(std::string_view aLeft, std::string_view aRight);
// Negative, zero or positive, ordering the folded texts byte by byte.
int CompareFolded(std::string_view aLeft, std::string_view aRight);
std::string_view Trim(std::string_view aText);

}  // namespace promoe::sim
