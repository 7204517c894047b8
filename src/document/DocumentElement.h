#pragma once

#include <pugixml.hpp>
#include <string>
#include <string_view>

namespace promoe {

// Parses aInput into aXml and answers the first child element named aName of its root element (whatever
// the root's name): the request's document, read where it stands. Throws std::runtime_error when aInput
// is not well-formed XML or the root holds no such child; a root that is itself aName is refused too.
pugi::xml_node FindDocumentElement(pugi::xml_document& aXml, std::string_view aInput, const char* aName);

// Throws std::runtime_error when aInput is not well-formed XML; its content is not read.
void CheckWellFormed(std::string_view aInput);

}  // namespace promoe
