#pragma once

#include <pugixml.hpp>
#include <sstream>
#include <string>

namespace promoe::test {

// The document as pugixml writes it in the answers' form (no declaration, no indentation): the
// reference the library's own XML writer is held to.
inline std::string PugixmlText(const pugi::xml_document& aXml) {
  std::ostringstream lText;
  aXml.save(lText, "", pugi::format_raw | pugi::format_no_declaration, pugi::encoding_utf8);
  return lText.str();
}

}  // namespace promoe::test
