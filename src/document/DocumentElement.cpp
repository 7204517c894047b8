/*
 * Parses request text as UTF-8 with pugixml and either picks one named child of the root or only
 * reports whether the text parses; parse errors carry the byte offset.
 */
#include "document/DocumentElement.h"

#include <stdexcept>

namespace promoe {

namespace {

void Parse(pugi::xml_document& aXml, std::string_view aInput) {
  const pugi::xml_parse_result lParsed =
      aXml.load_buffer(aInput.data(), aInput.size(), pugi::parse_default, pugi::encoding_utf8);
  if (!lParsed)
    throw std::runtime_error(std::string("Input XML is not well-formed: ") + lParsed.description() + " at offset " +
                             std::to_string(lParsed.offset));
}

}  // namespace

pugi::xml_node FindDocumentElement(pugi::xml_document& aXml, std::string_view aInput, const char* aName) {
  Parse(aXml, aInput);
  const pugi::xml_node lRoot = aXml.document_element();
  const pugi::xml_node lElement = lRoot.child(aName);
  if (!lElement)
    throw std::runtime_error(std::string("Element ") + aName + " not found under the root element " + lRoot.name());
  // Only a handle into aXml: the caller must keep aXml alive and unchanged while using it.
  return lElement;
}

void CheckWellFormed(std::string_view aInput) {
  pugi::xml_document lXml;
  Parse(lXml, aInput);
}

}  // namespace promoe
