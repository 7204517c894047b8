#pragma once

#include <pugixml.hpp>
#include <string>
#include <string_view>

#include "base/Currency.h"
#include "base/DateTime.h"
#include "base/NameValueList.h"
#include "document/XmlTextWriter.h"

namespace promoe {

// Value forms of the transaction documents, shared by their readers and writers.
//
// Each reader takes the parent element and the child's name and looks at the first child element of that
// name. A child whose content is not plain text, or whose text does not convert, ends the call with a
// std::runtime_error "Error in processing node <name> as <kind>.\r\n" followed by the reason.
class kPromoUtil {
 public:
  kPromoUtil() = delete;

  // The element's text; empty when the element is missing or empty.
  static std::string GetNodeValueAsString(pugi::xml_node aParent, const char* aName);
  // A decimal number with "." (no grouping), kept to four decimals; 0 when missing or empty.
  static Currency GetNodeValueAsCurrency(pugi::xml_node aParent, const char* aName);
  // ISO 8601, converted to UTC when it carries an offset; 0 when missing. An empty element does not convert.
  static DateTime GetNodeValueAsDateTime(pugi::xml_node aParent, const char* aName);
  // "True"/"False" in any case, or a number (0 is false); false when missing. An empty element does not convert.
  static bool GetNodeValueAsBoolean(pugi::xml_node aParent, const char* aName);
  // The text of aNode itself (an entry of a list of texts); read as a string.
  static std::string GetNodeText(pugi::xml_node aNode);
  // The attribute's text; empty when absent.
  static std::string GetAttributeValueAsString(pugi::xml_node aNode, const char* aAttrName);

  // The child element aName, which the document requires; throws std::runtime_error when it is missing.
  static pugi::xml_node GetRequiredNode(pugi::xml_node aParent, const char* aName);
  // Calls aVisit for every child element of aContainer, whatever its name: the entries of a list. A missing
  // container has no entries.
  template <class Visit>
  static void ForEachEntry(pugi::xml_node aContainer, Visit aVisit) {
    for (pugi::xml_node lEntry = aContainer.first_child(); lEntry; lEntry = lEntry.next_sibling())
      if (lEntry.type() == pugi::node_element) aVisit(lEntry);
  }
  // Appends the entries of the child `Attrs` of aParent, when there is one: each `Attr` child gives
  // "Name=Value" from its two attributes; children of other names are skipped.
  static void ReadAttrs(pugi::xml_node aParent, NameValueList& aAttributes);
  // The element as text, for the trace: no declaration, no indentation.
  static std::string ElementText(pugi::xml_node aElement);

  // Writers of the same forms. Every element is written even when its value is empty.
  // "2026-12-12T18:15:00.000Z", or the local offset instead of "Z" when it is not 0.
  static void AddDateTimeNode(XmlTextWriter::Element aParent, const char* aName, DateTime aValue);
  // `Attrs` with one `Attr` per entry: attribute Name (text before the first "=") and Value (text after it).
  static void AddAttrsNode(XmlTextWriter::Element aParent, const NameValueList& aAttributes);
};

}  // namespace promoe
