#pragma once

#include <string>
#include <string_view>

namespace promoe {

// The first child element named aName of the root element of aInput (whatever the root's name),
// serialized alone without declaration or indentation. Throws std::runtime_error when aInput is
// not well-formed XML or the root holds no such child; a root that is itself aName is refused too.
std::string ExtractDocumentElement(std::string_view aInput, const char* aName);

// Throws std::runtime_error when aInput is not well-formed XML; its content is not read.
void CheckWellFormed(std::string_view aInput);

}  // namespace promoe
