#include "document/CustomerPromosDocument.h"

#include <pugixml.hpp>

#include "document/CustomerDocumentParts.h"
#include "document/kPromoUtil.h"

namespace promoe {

namespace {

using U = kPromoUtil;

constexpr const char* kRootName = "GetCustomerPromoDocument";

const char* BooleanText(bool aValue) { return aValue ? "true" : "false"; }

void ReadHeader(pugi::xml_node aRoot, kGetCustomerPromoDocument& aDocument) {
  const pugi::xml_node lHeader = U::GetRequiredNode(aRoot, "Header");
  ReadCustomerHeader(lHeader, aDocument);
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
  lLine->fCount = GetNodeValueAsLenientInteger(aEntry, "Count");
  lLine->fRemainingNr = GetNodeValueAsLenientInteger(aEntry, "RemainingNr");
  lLine->fApplyLimit = U::GetNodeValueAsBoolean(aEntry, "ApplyLimit");
  lLine->fApplyLimitNr = U::GetNodeValueAsBoolean(aEntry, "ApplyLimitNr");
  lLine->fApplyLimitDiscountAmount = U::GetNodeValueAsBoolean(aEntry, "ApplyLimitDiscountAmount");
  lLine->fApplyLimitAmountBeforeDiscount = U::GetNodeValueAsBoolean(aEntry, "ApplyLimitAmountBeforeDiscount");
  lLine->fRemainingDiscountAmount = U::GetNodeValueAsCurrency(aEntry, "RemainingDiscountAmount");
  lLine->fRemainingAmountBeforeDiscount = U::GetNodeValueAsCurrency(aEntry, "RemainingAmountBeforeDiscount");
  return lLine;
}

void WriteHeader(pugi::xml_node aRoot, const kGetCustomerPromoDocument& aDocument) {
  pugi::xml_node lHeader = U::AddNode(aRoot, "Header");
  WriteCustomerHeader(lHeader, aDocument);
  U::AddStringNode(lHeader, "Coupon", aDocument.fCouponTypeCode);
  U::AddStringNode(lHeader, "CouponBarCode", aDocument.fCouponBarcode);
}

void WriteLine(pugi::xml_node aLines, const kGetCustomerPromoDocumentLine& aLine) {
  pugi::xml_node lNode = U::AddNode(aLines, "Line");
  U::AddStringNode(lNode, "Id", aLine.fId);
  U::AddStringNode(lNode, "Campaign", aLine.fCampaign);
  U::AddStringNode(lNode, "CampaignDescription", aLine.fCampaignDescription);
  U::AddStringNode(lNode, "Promo", aLine.fSalesPromo);
  U::AddStringNode(lNode, "PromoDefinition", aLine.fPromoDefinition);
  U::AddStringNode(lNode, "PromoDefinitionDescription", aLine.fPromoDefinitionDescription);
  U::AddStringNode(lNode, "ReceiptDescription", aLine.fReceiptDescription);
  U::AddStringNode(lNode, "Count", std::to_string(aLine.fCount));
  U::AddStringNode(lNode, "UsageLimitRule", aLine.fUsageLimitRule);
  U::AddStringNode(lNode, "ApplyLimit", BooleanText(aLine.fApplyLimit));
  U::AddStringNode(lNode, "ApplyLimitNr", BooleanText(aLine.fApplyLimitNr));
  U::AddStringNode(lNode, "RemainingNr", std::to_string(aLine.fRemainingNr));
  U::AddStringNode(lNode, "ApplyLimitDiscountAmount", BooleanText(aLine.fApplyLimitDiscountAmount));
  U::AddCurrencyNode(lNode, "RemainingDiscountAmount", aLine.fRemainingDiscountAmount);
  U::AddStringNode(lNode, "ApplyLimitAmountBeforeDiscount", BooleanText(aLine.fApplyLimitAmountBeforeDiscount));
  U::AddCurrencyNode(lNode, "RemainingAmountBeforeDiscount", aLine.fRemainingAmountBeforeDiscount);
}

}  // namespace

std::unique_ptr<kGetCustomerPromoDocument> LoadGetCustomerPromosDocument(const std::string& aDocument, bool) {
  pugi::xml_document lXml;
  const pugi::xml_node lRoot = ParseCustomerDocumentRoot(lXml, aDocument, kRootName);
  auto lDocument = std::make_unique<kGetCustomerPromoDocument>();
  ReadHeader(lRoot, *lDocument);
  U::ForEachEntry(U::GetRequiredNode(lRoot, "Lines"),
                  [&](pugi::xml_node aEntry) { lDocument->fLines.push_back(ReadLine(aEntry)); });
  return lDocument;
}

std::string SaveGetCustomerPromosDocument(const kGetCustomerPromoDocument& aDocument) {
  pugi::xml_document lXml;
  pugi::xml_node lRoot = lXml.append_child(kRootName);
  WriteHeader(lRoot, aDocument);
  pugi::xml_node lLines = U::AddNode(lRoot, "Lines");
  for (const auto& lLine : aDocument.fLines) WriteLine(lLines, *lLine);
  return U::Serialize(lXml);
}

}  // namespace promoe
