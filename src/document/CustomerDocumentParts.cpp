/*
 * Reads and writes the header parts of a customer document as XML: the customer, the usage items
 * and the promotions to ignore. A reader parses the text into a document it owns, checks the
 * root's name, then hands the header node to the Read functions; the Write functions build the
 * same element names. Nothing is kept between calls, and malformed XML or a wrong root ends in
 * std::runtime_error.
 */
#include "document/CustomerDocumentParts.h"

#include <charconv>
#include <stdexcept>
#include <string_view>

#include "document/kPromoUtil.h"

namespace promoe {

namespace {

using U = kPromoUtil;

// The result is a view into aText, so the text behind it must outlive it. "  12 " has its first
// kept character at 2 and its last at 3, giving length 2.
std::string_view TrimBlanks(std::string_view aText) {
  constexpr std::string_view kBlanks = " \t\r\n";
  const size_t lFirst = aText.find_first_not_of(kBlanks);
  if (lFirst == std::string_view::npos) return {};
  return aText.substr(lFirst, aText.find_last_not_of(kBlanks) - lFirst + 1);
}

}  // namespace

// The returned node is a handle into aXml, which must therefore outlive it; aText is copied by
// load_buffer and may go.
pugi::xml_node ParseCustomerDocumentRoot(pugi::xml_document& aXml, const std::string& aText, const char* aRootName) {
  const pugi::xml_parse_result lParsed =
      aXml.load_buffer(aText.data(), aText.size(), pugi::parse_default, pugi::encoding_utf8);
  if (!lParsed)
    throw std::runtime_error(std::string(aRootName) + " is not well-formed XML: " + lParsed.description() +
                             " at offset " + std::to_string(lParsed.offset));
  return aXml.document_element();
}

// A null node has an empty name, so it is refused as well.
void RequireDocumentName(pugi::xml_node aElement, const char* aRootName) {
  if (std::string_view(aElement.name()) != aRootName)
    throw std::runtime_error(std::string("Root Node must be ") + aRootName);
}

DateTime ReadHeaderDateTime(pugi::xml_node aHeader, const char* aName) {
  const DateTime lValue = U::GetNodeValueAsDateTime(aHeader, aName);
  // A zero value counts as not given and becomes the current time, so two reads of such a header
  // can differ.
  return lValue.Value() == 0 ? DateTime::Now() : lValue;
}

void ReadCustomer(pugi::xml_node aHeader, const char* aName, kPromoCustomer& aCustomer) {
  const pugi::xml_node lNode = U::GetRequiredNode(aHeader, aName);
  aCustomer.fCode = U::GetNodeValueAsString(lNode, "Code");
  U::ReadAttrs(lNode, aCustomer.fAttributes);
}

void ReadUsageItemsToIgnore(pugi::xml_node aHeader, std::vector<std::string>& aUsageItemsToIgnore) {
  U::ForEachEntry(aHeader.child("UsageItemsToIgnore"),
                  [&](pugi::xml_node aEntry) { aUsageItemsToIgnore.push_back(U::GetNodeValueAsString(aEntry, "Id")); });
}

// Appends to the list without clearing it.
void ReadPromosToIgnore(pugi::xml_node aHeader, kPromoToIgnoreList& aPromosToIgnore) {
  U::ForEachEntry(aHeader.child("PromosToIgnore"), [&](pugi::xml_node aEntry) {
    auto lIgnore = std::make_unique<kPromoToIgnore>();
    lIgnore->fPromoDefinition = U::GetNodeValueAsString(aEntry, "PromoDefinition");
    lIgnore->fPromotion = U::GetNodeValueAsString(aEntry, "Promotion");
    // One of the two codes is enough; an entry with neither is dropped.
    if (!lIgnore->fPromoDefinition.empty() || !lIgnore->fPromotion.empty())
      aPromosToIgnore.push_back(std::move(lIgnore));
  });
}

int32_t GetNodeValueAsLenientInteger(pugi::xml_node aParent, const char* aName) {
  const std::string lNodeText = U::GetNodeValueAsString(aParent, aName);
  const std::string_view lText = TrimBlanks(lNodeText);
  int32_t lValue = 0;
  const char* lEnd = lText.data() + lText.size();
  const auto [lStop, lError] = std::from_chars(lText.data(), lEnd, lValue);
  // The whole trimmed text must be a number: "-5" gives -5, while "12a", "+5", blank text and
  // "3000000000", which overflows int32_t, give 0.
  return lError == std::errc() && lStop == lEnd ? lValue : 0;
}

void WriteCustomer(XmlElement aHeader, const char* aName, const kPromoCustomer& aCustomer) {
  XmlElement lNode = aHeader.Add(aName);
  lNode.AddText("Code", aCustomer.fCode);
  U::AddAttrsNode(lNode, aCustomer.fAttributes);
}

void WriteUsageItemsToIgnore(XmlElement aHeader, const std::vector<std::string>& aUsageItemsToIgnore) {
  XmlElement lUsageItems = aHeader.Add("UsageItemsToIgnore");
  for (const std::string& lId : aUsageItemsToIgnore) lUsageItems.Add("UsageItemToIgnore").AddText("Id", lId);
}

// The enclosing element is written even for an empty list.
void WritePromosToIgnore(XmlElement aHeader, const kPromoToIgnoreList& aPromosToIgnore) {
  XmlElement lPromosToIgnore = aHeader.Add("PromosToIgnore");
  for (const auto& lIgnore : aPromosToIgnore) {
    XmlElement lEntry = lPromosToIgnore.Add("PromoToIgnore");
    lEntry.AddText("PromoDefinition", lIgnore->fPromoDefinition);
    lEntry.AddText("Promotion", lIgnore->fPromotion);
  }
}

}  // namespace promoe
