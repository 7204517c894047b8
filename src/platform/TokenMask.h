#pragma once

#include <string>
#include <string_view>

namespace promoe {

// The form in which a bearer token may appear in logs, diagnostic files and reports: its first four
// characters and "…". A token of eight characters or fewer shows only "…", so the shown part never
// gives away half of it.
std::string MaskToken(std::string_view aToken);

// aText with every occurrence of aToken replaced by MaskToken(aToken); unchanged when aToken is empty.
std::string RedactToken(std::string aText, std::string_view aToken);

}  // namespace promoe
