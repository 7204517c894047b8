#include "document/CustomerPricesDocument.h"

#include <pugixml.hpp>
#include <string_view>

#include "document/CustomerDocumentParts.h"
#include "document/kPromoUtil.h"

namespace promoe {

namespace {

using U = kPromoUtil;

constexpr const char* kRootName = "GetCustomerPricesDocument";
constexpr std::string_view kEngineSource = "PE";

// The short discount entry: no price basis and no usage-limit elements.
void ReadDiscounts(pugi::xml_node aParent, bool aLoadPE, kPromoDocumentDiscountList& aDiscounts) {
  U::ForEachEntry(aParent.child("Discounts"), [&](pugi::xml_node aEntry) {
    if (!aLoadPE && U::GetNodeValueAsString(aEntry, "Source") == kEngineSource) return;
    auto lDiscount = std::make_unique<kPromoDocumentDiscount>();
    lDiscount->fId = U::GetNodeValueAsString(aEntry, "Id");
    lDiscount->fCampaign = U::GetNodeValueAsString(aEntry, "Campaign");
    lDiscount->fSalesPromo = U::GetNodeValueAsString(aEntry, "Promo");
    lDiscount->fPromoDefinition = U::GetNodeValueAsString(aEntry, "PromoDefinition");
    lDiscount->fReasonCode = U::GetNodeValueAsString(aEntry, "ReasonCode");
    lDiscount->fDescription = U::GetNodeValueAsString(aEntry, "Description");
    lDiscount->fSource = U::GetNodeValueAsString(aEntry, "Source");
    lDiscount->fAmount = U::GetNodeValueAsCurrency(aEntry, "Amount");
    lDiscount->fAmountBeforeDiscount = U::GetNodeValueAsCurrency(aEntry, "AmountBeforeDiscount");
    lDiscount->fPercentage = U::GetNodeValueAsCurrency(aEntry, "Percentage");
    aDiscounts.push_back(std::move(lDiscount));
  });
}

void ReadHeader(pugi::xml_node aRoot, bool aLoadPE, kPromoDocument& aDocument) {
  const pugi::xml_node lHeader = U::GetRequiredNode(aRoot, "Header");
  ReadCustomerHeader(lHeader, aDocument);
  aDocument.fCouponBarCode = U::GetNodeValueAsString(lHeader, "CouponBarCode");
  ReadDiscounts(lHeader, aLoadPE, aDocument.fDiscounts);
}

std::unique_ptr<kPromoDocumentLine> ReadProduct(pugi::xml_node aEntry, bool aLoadPE) {
  auto lLine = std::make_unique<kPromoDocumentLine>();
  lLine->SetType("product");
  lLine->fQuantity = Currency::FromInt(1);
  lLine->fId = U::GetNodeValueAsString(aEntry, "Id");
  lLine->fCode = U::GetNodeValueAsString(aEntry, "Code");
  U::ReadAttrs(aEntry, lLine->fAttributes);
  lLine->fUnitBasePrice = U::GetNodeValueAsCurrency(aEntry, "UnitBasePrice");
  lLine->fUnitSpecialPrice = U::GetNodeValueAsCurrency(aEntry, "UnitSpecialPrice");
  lLine->fNetAmount = U::GetNodeValueAsCurrency(aEntry, "NetAmount");
  ReadDiscounts(aEntry, aLoadPE, lLine->fDiscounts);
  return lLine;
}

void WriteHeader(pugi::xml_node aRoot, const kPromoDocument& aDocument) {
  WriteCustomerHeader(U::AddNode(aRoot, "Header"), aDocument);
}

void WriteDiscount(pugi::xml_node aDiscounts, const kPromoDocumentDiscount& aDiscount) {
  pugi::xml_node lNode = U::AddNode(aDiscounts, "Discount");
  U::AddStringNode(lNode, "Id", aDiscount.fId);
  U::AddStringNode(lNode, "Campaign", aDiscount.fCampaign);
  U::AddStringNode(lNode, "Promo", aDiscount.fSalesPromo);
  U::AddStringNode(lNode, "PromoDefinition", aDiscount.fPromoDefinition);
  U::AddStringNode(lNode, "ReasonCode", aDiscount.fReasonCode);
  U::AddStringNode(lNode, "Description", aDiscount.fDescription);
  U::AddCurrencyNode(lNode, "Amount", aDiscount.fAmount);
  U::AddCurrencyNode(lNode, "AmountBeforeDiscount", aDiscount.fAmountBeforeDiscount);
  U::AddCurrencyNode(lNode, "Percentage", aDiscount.fPercentage);
  U::AddStringNode(lNode, "Source", aDiscount.fSource);
  U::AddStringNode(lNode, "BasedOn", aDiscount.fBasedOn);
  U::AddStringNode(lNode, "BasedOnSpecificPriceList", aDiscount.fBasedOnSpecificPriceList);
  U::AddCurrencyNode(lNode, "BasedOnSpecificPrice", aDiscount.fBasedOnSpecificPrice);
  U::AddStringNode(lNode, "UsageLimitRule", aDiscount.fUsageLimitRule);
  U::AddStringNode(lNode, "UsageLimitRuleCouponType", aDiscount.fUsageLimitRuleCouponType);
  // Spelled "Barcode" as in the PromoDocument's discounts: the host reads it so.
  U::AddStringNode(lNode, "UsageLimitRuleCouponBarcode", aDiscount.fUsageLimitRuleCouponBarCode);
}

void WriteProduct(pugi::xml_node aProducts, const kPromoDocumentLine& aLine) {
  pugi::xml_node lNode = U::AddNode(aProducts, "Product");
  U::AddStringNode(lNode, "Id", aLine.fId);
  U::AddStringNode(lNode, "Code", aLine.fCode);
  U::AddAttrsNode(lNode, aLine.fAttributes);
  U::AddCurrencyNode(lNode, "UnitBasePrice", aLine.fUnitBasePrice);
  U::AddCurrencyNode(lNode, "UnitSpecialPrice", aLine.fUnitSpecialPrice);
  U::AddCurrencyNode(lNode, "NetAmount", aLine.fNetAmount);
  pugi::xml_node lDiscounts = U::AddNode(lNode, "Discounts");
  for (const auto& lDiscount : aLine.fDiscounts) WriteDiscount(lDiscounts, *lDiscount);
}

}  // namespace

std::unique_ptr<kPromoDocument> LoadGetCustomerPricesDocument(const std::string& aDocument, bool aLoadPE) {
  pugi::xml_document lXml;
  const pugi::xml_node lRoot = ParseCustomerDocumentRoot(lXml, aDocument, kRootName);
  auto lDocument = std::make_unique<kPromoDocument>();
  ReadHeader(lRoot, aLoadPE, *lDocument);
  U::ForEachEntry(U::GetRequiredNode(lRoot, "Products"),
                  [&](pugi::xml_node aEntry) { lDocument->fLines.Add(ReadProduct(aEntry, aLoadPE)); });
  for (kPromoDocumentLine* lLine : lDocument->fLines) lLine->CalcNetAmount();
  return lDocument;
}

std::string SaveGetCustomerPricesDocument(const kPromoDocument& aDocument) {
  pugi::xml_document lXml;
  pugi::xml_node lRoot = lXml.append_child(kRootName);
  WriteHeader(lRoot, aDocument);
  pugi::xml_node lProducts = U::AddNode(lRoot, "Products");
  for (const kPromoDocumentLine* lLine : aDocument.fLines) WriteProduct(lProducts, *lLine);
  return U::Serialize(lXml);
}

}  // namespace promoe
