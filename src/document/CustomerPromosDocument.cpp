/*
 * Reads a customer-promotions request into a kGetCustomerPromoDocument and writes that document
 * back under the same root name. Loading checks the root, then reads the header and one line
 * object per entry of `Lines`; saving walks the same structure in the other direction. The text
 * and element overloads of the loader meet in the element one, and both save overloads meet in
 * WriteDocument. Nothing is computed on the way: the fields are only converted between text and
 * their types.
 */
#include "document/CustomerPromosDocument.h"

#include <pugixml.hpp>

#include "document/CustomerDocumentParts.h"
#include "document/kPromoUtil.h"

namespace promoe {

namespace {

using U = kPromoUtil;

constexpr const char* kRootName = "GetCustomerPromoDocument";

// Gives the flags of the answer one fixed lower-case spelling, whichever spelling the request
// used.
const char* BooleanText(bool aValue) { return aValue ? "true" : "false"; }

void ReadHeader(pugi::xml_node aRoot, kGetCustomerPromoDocument& aDocument) {
  const pugi::xml_node lHeader = U::GetRequiredNode(aRoot, "Header");
  ReadCustomerHeader(lHeader, aDocument);
  // The member is fCouponBarcode here but fCouponBarCode in kPromoDocument, so the shared header
  // template cannot name it and each document reads the bar code itself.
  aDocument.fCouponBarcode = U::GetNodeValueAsString(lHeader, "CouponBarCode");
}

std::unique_ptr<kGetCustomerPromoDocumentLine> ReadLine(pugi::xml_node aEntry) {
  auto lLine = std::make_unique<kGetCustomerPromoDocumentLine>();
  lLine->fId = U::GetNodeValueAsString(aEntry, "Id");
  lLine->fCampaign = U::GetNodeValueAsString(aEntry, "Campaign");
  lLine->fCampaignDescription = U::GetNodeValueAsString(aEntry, "CampaignDescription");
  lLine->fSalesPromo = U::GetNodeValueAsString(aEntry, "Promo");
  lLine->fPromoDefinition = U::GetNodeValueAsString(aEntry, "PromoDefinition");
  lLine->fPromoDefinitionDescription = U::GetNodeValueAsString(aEntry, "PromoDefinitionDescription");
  lLine->fReceiptDescription = U::GetNodeValueAsString(aEntry, "ReceiptDescription");
  lLine->fUsageLimitRule = U::GetNodeValueAsString(aEntry, "UsageLimitRule");
  // Lenient for the two counts only: "abc" or 3000000000, which is above the 32-bit limit of
  // 2147483647, reads as 0 and the request goes on.
  lLine->fCount = GetNodeValueAsLenientInteger(aEntry, "Count");
  lLine->fRemainingNr = GetNodeValueAsLenientInteger(aEntry, "RemainingNr");
  // From here on conversion is strict: a flag or amount that does not convert throws and ends the
  // load.
  lLine->fApplyLimit = U::GetNodeValueAsBoolean(aEntry, "ApplyLimit");
  lLine->fApplyLimitNr = U::GetNodeValueAsBoolean(aEntry, "ApplyLimitNr");
  lLine->fApplyLimitDiscountAmount = U::GetNodeValueAsBoolean(aEntry, "ApplyLimitDiscountAmount");
  lLine->fApplyLimitAmountBeforeDiscount = U::GetNodeValueAsBoolean(aEntry, "ApplyLimitAmountBeforeDiscount");
  lLine->fRemainingDiscountAmount = U::GetNodeValueAsCurrency(aEntry, "RemainingDiscountAmount");
  lLine->fRemainingAmountBeforeDiscount = U::GetNodeValueAsCurrency(aEntry, "RemainingAmountBeforeDiscount");
  return lLine;
}

void WriteHeader(XmlElement aRoot, const kGetCustomerPromoDocument& aDocument) {
  XmlElement lHeader = aRoot.Add("Header");
  WriteCustomerHeader(lHeader, aDocument);
  // `Coupon` is read by the shared ReadCustomerHeader but not written by WriteCustomerHeader,
  // because the customer-prices answer leaves it out. It therefore has to be added here, after the
  // shared elements.
  lHeader.AddText("Coupon", aDocument.fCouponTypeCode);
  lHeader.AddText("CouponBarCode", aDocument.fCouponBarcode);
}

void WriteLine(XmlElement aLines, const kGetCustomerPromoDocumentLine& aLine) {
  XmlElement lNode = aLines.Add("Line");
  lNode.AddText("Id", aLine.fId);
  lNode.AddText("Campaign", aLine.fCampaign);
  lNode.AddText("CampaignDescription", aLine.fCampaignDescription);
  lNode.AddText("Promo", aLine.fSalesPromo);
  lNode.AddText("PromoDefinition", aLine.fPromoDefinition);
  lNode.AddText("PromoDefinitionDescription", aLine.fPromoDefinitionDescription);
  lNode.AddText("ReceiptDescription", aLine.fReceiptDescription);
  // Written from the number and not from the text received, so a count that was unreadable in the
  // request and has not been set since goes out as "0".
  lNode.AddText("Count", std::to_string(aLine.fCount));
  lNode.AddText("UsageLimitRule", aLine.fUsageLimitRule);
  lNode.AddText("ApplyLimit", BooleanText(aLine.fApplyLimit));
  lNode.AddText("ApplyLimitNr", BooleanText(aLine.fApplyLimitNr));
  lNode.AddText("RemainingNr", std::to_string(aLine.fRemainingNr));
  lNode.AddText("ApplyLimitDiscountAmount", BooleanText(aLine.fApplyLimitDiscountAmount));
  lNode.AddCurrency("RemainingDiscountAmount", aLine.fRemainingDiscountAmount);
  lNode.AddText("ApplyLimitAmountBeforeDiscount", BooleanText(aLine.fApplyLimitAmountBeforeDiscount));
  lNode.AddCurrency("RemainingAmountBeforeDiscount", aLine.fRemainingAmountBeforeDiscount);
}

void WriteDocument(XmlTextWriter& aXml, const kGetCustomerPromoDocument& aDocument) {
  const XmlElement lRoot = aXml.Document().Add(kRootName);
  WriteHeader(lRoot, aDocument);
  // Added even when there are no promotions, so the answer keeps a `Lines` element, which the
  // loader requires as well.
  XmlElement lLines = lRoot.Add("Lines");
  for (const auto& lLine : aDocument.fLines) WriteLine(lLines, *lLine);
}

}  // namespace

std::unique_ptr<kGetCustomerPromoDocument> LoadGetCustomerPromosDocument(const std::string& aDocument, bool aLoadPE) {
  pugi::xml_document lXml;
  // The root is only a handle into lXml; the tree must stay alive until the element overload has
  // copied the values out.
  return LoadGetCustomerPromosDocument(ParseCustomerDocumentRoot(lXml, aDocument, kRootName), aLoadPE);
}

// The flag is unnamed because no entry read here is filtered by source; both of its values give
// the same document.
std::unique_ptr<kGetCustomerPromoDocument> LoadGetCustomerPromosDocument(pugi::xml_node aRoot, bool) {
  RequireDocumentName(aRoot, kRootName);
  auto lDocument = std::make_unique<kGetCustomerPromoDocument>();
  ReadHeader(aRoot, *lDocument);
  // A missing `Lines` throws, while one without entries gives a document with no lines.
  U::ForEachEntry(U::GetRequiredNode(aRoot, "Lines"),
                  [&](pugi::xml_node aEntry) { lDocument->fLines.push_back(ReadLine(aEntry)); });
  return lDocument;
}

std::string SaveGetCustomerPromosDocument(const kGetCustomerPromoDocument& aDocument) {
  XmlTextWriter lXml;
  WriteDocument(lXml, aDocument);
  return lXml.Finish();
}

void SaveGetCustomerPromosDocument(const kGetCustomerPromoDocument& aDocument, TextSink& aAnswer) {
  XmlTextWriter lXml(aAnswer);
  WriteDocument(lXml, aDocument);
  lXml.Finish();
}

}  // namespace promoe
