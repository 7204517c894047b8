/*
 * Turns a basket file into the text of an APPLYPROMO request by parsing it, adding the ApplyPromo
 * root where it is absent and saving it again.
 */
#include "BasketInput.h"

#include <pugixml.hpp>

#include <sstream>
#include <stdexcept>
#include <string_view>

namespace promoe {

std::string ReadBasketInput(const std::string& aFileName) {
  pugi::xml_document lFile;
  const pugi::xml_parse_result lParsed = lFile.load_file(aFileName.c_str());
  if (!lParsed)
    throw std::runtime_error(aFileName + ": " + lParsed.description() + " at offset " + std::to_string(lParsed.offset));
  pugi::xml_document lInput;
  if (std::string_view(lFile.document_element().name()) == "PromoDocument")
    lInput.append_child("ApplyPromo").append_copy(lFile.document_element());
  else
    lInput.append_copy(lFile.document_element());
  std::ostringstream lText;
  // Raw format adds no indentation or line breaks of its own.
  lInput.save(lText, "", pugi::format_raw | pugi::format_no_declaration, pugi::encoding_utf8);
  return lText.str();
}

}  // namespace promoe
