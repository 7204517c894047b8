/*
 * Converts between pugixml nodes and the value types of the documents. A reader looks up a child,
 * gathers its text in one shared collector and passes that text to a parser, so nested elements
 * are rejected alike for strings, amounts, dates and booleans. Failed conversions go through one
 * helper that builds the message. The writers go the other way through XmlTextWriter, and no state
 * is kept between calls.
 */
#include "document/kPromoUtil.h"

#include <sstream>
#include <stdexcept>

#include "base/TextUtils.h"

namespace promoe {

namespace {

[[noreturn]] void ThrowNodeError(const char* aName, const char* aKind, const std::string& aReason) {
  throw std::runtime_error(std::string("Error in processing node ") + aName + " as " + aKind + ".\r\n" + aReason);
}

// The text of an element made of text and CDATA only; throws when it holds elements.
std::string PlainText(pugi::xml_node aNode, const char* aKind) {
  std::string lText;
  // Text and CDATA pieces are joined in document order, so the text 12 followed by a CDATA section
  // holding .5 reads as 12.5.
  for (pugi::xml_node lChild : aNode.children()) {
    if (lChild.type() == pugi::node_pcdata || lChild.type() == pugi::node_cdata)
      lText += lChild.value();
    else if (lChild.type() == pugi::node_element)
      ThrowNodeError(aNode.name(), aKind, "Element does not contain plain text");
  }
  return lText;
}

// The result is a view into the caller's characters, so their owner must outlive it; text made of
// blanks alone gives an empty view.
std::string_view TrimBlanks(std::string_view aText) {
  constexpr std::string_view kBlanks = " \t\r\n";
  const size_t lFirst = aText.find_first_not_of(kBlanks);
  if (lFirst == std::string_view::npos) return {};
  return aText.substr(lFirst, aText.find_last_not_of(kBlanks) - lFirst + 1);
}

std::string Quoted(std::string_view aText) { return "'" + std::string(aText) + "'"; }

}  // namespace

std::string kPromoUtil::GetNodeValueAsString(pugi::xml_node aParent, const char* aName) {
  const pugi::xml_node lNode = aParent.child(aName);
  return lNode ? PlainText(lNode, "string") : std::string();
}

Currency kPromoUtil::GetNodeValueAsCurrency(pugi::xml_node aParent, const char* aName) {
  const pugi::xml_node lNode = aParent.child(aName);
  if (!lNode) return {};
  // lText owns the characters lValue points into, so it has to stay a named variable and cannot be
  // a temporary inside the trim call.
  const std::string lText = PlainText(lNode, "currency");
  const std::string_view lValue = TrimBlanks(lText);
  if (lValue.empty()) return {};
  const auto lAmount = Currency::Parse(lValue);
  if (!lAmount) ThrowNodeError(aName, "currency", Quoted(lText) + " is not a valid decimal number");
  return *lAmount;
}

DateTime kPromoUtil::GetNodeValueAsDateTime(pugi::xml_node aParent, const char* aName) {
  const pugi::xml_node lNode = aParent.child(aName);
  if (!lNode) return {};
  const std::string lText = PlainText(lNode, "datetime");
  const auto lValue = ParseIso8601ReturnUtc(TrimBlanks(lText));
  if (!lValue) ThrowNodeError(aName, "datetime", Quoted(lText) + " is not a valid ISO 8601 date and time");
  return *lValue;
}

bool kPromoUtil::GetNodeValueAsBoolean(pugi::xml_node aParent, const char* aName) {
  const pugi::xml_node lNode = aParent.child(aName);
  if (!lNode) return false;
  const std::string lText = PlainText(lNode, "boolean");
  const std::string_view lValue = TrimBlanks(lText);
  if (SameText(lValue, "true")) return true;
  if (SameText(lValue, "false")) return false;
  // Whatever is not one of the two words is tried as a number, so 2 and -1 give true and 0.00
  // gives false.
  const auto lNumber = Currency::Parse(lValue);
  if (!lNumber) ThrowNodeError(aName, "boolean", Quoted(lText) + " is not a valid boolean value");
  return !lNumber->IsZero();
}

std::string kPromoUtil::GetNodeText(pugi::xml_node aNode) { return PlainText(aNode, "string"); }

std::string kPromoUtil::GetAttributeValueAsString(pugi::xml_node aNode, const char* aAttrName) {
  // In pugixml a missing attribute is a null handle whose value() is an empty string, so no check
  // is needed.
  return aNode.attribute(aAttrName).value();
}

pugi::xml_node kPromoUtil::GetRequiredNode(pugi::xml_node aParent, const char* aName) {
  const pugi::xml_node lNode = aParent.child(aName);
  if (!lNode) throw std::runtime_error(std::string("Node ") + aName + " not found in " + aParent.name());
  return lNode;
}

void kPromoUtil::ReadAttrs(pugi::xml_node aParent, NameValueList& aAttributes) {
  // A missing Attrs is a null node with an empty range of children, so the list then stays as it
  // was. An Attr without a Value still adds an entry, "Name=".
  for (pugi::xml_node lAttr : aParent.child("Attrs").children("Attr"))
    aAttributes.Add(GetAttributeValueAsString(lAttr, "Name") + "=" + GetAttributeValueAsString(lAttr, "Value"));
}

std::string kPromoUtil::ElementText(pugi::xml_node aElement) {
  std::ostringstream lText;
  aElement.print(lText, "", pugi::format_raw, pugi::encoding_utf8);
  return lText.str();
}

void kPromoUtil::AddDateTimeNode(XmlTextWriter::Element aParent, const char* aName, DateTime aValue) {
  aParent.AddText(aName, FormatIso8601WithLocalOffset(aValue));
}

void kPromoUtil::AddAttrsNode(XmlTextWriter::Element aParent, const NameValueList& aAttributes) {
  const XmlTextWriter::Element lAttrs = aParent.Add("Attrs");
  for (size_t i = 0; i < aAttributes.Count(); ++i) {
    const XmlTextWriter::Element lAttr = lAttrs.Add("Attr");
    lAttr.SetAttribute("Name", aAttributes.Names(i));
    lAttr.SetAttribute("Value", aAttributes.ValueFromIndex(i));
  }
}

}  // namespace promoe
