/*
 * Turns a customer-prices request into a kPromoDocument and writes such a document back as the
 * answer, with one line per `Product`. Loading checks the root name, reads the header, then the
 * products, and last has each line recompute its net amount. The text overload only parses and
 * then hands over to the element overload, and both save overloads go through WriteDocument, so a
 * change to the format is made in one place for each direction.
 */
#include "document/CustomerPricesDocument.h"

#include <pugixml.hpp>

#include "document/CustomerDocumentParts.h"
#include "document/DiscountEntries.h"
#include "document/kPromoUtil.h"

namespace promoe {

namespace {

using U = kPromoUtil;

constexpr const char* kRootName = "GetCustomerPricesDocument";

void ReadHeader(pugi::xml_node aRoot, bool aLoadPE, kPromoDocument& aDocument) {
  const pugi::xml_node lHeader = U::GetRequiredNode(aRoot, "Header");
  ReadCustomerHeader(lHeader, aDocument);
  // ReadCustomerHeader has already taken `Coupon`; the bar code and the discounts are left to each
  // document. WriteHeader sends none of these three back.
  aDocument.fCouponBarCode = U::GetNodeValueAsString(lHeader, "CouponBarCode");
  ReadDiscountEntries(lHeader, aLoadPE, tkDiscountEntryForm::def_Short, aDocument.fDiscounts);
}

std::unique_ptr<kPromoDocumentLine> ReadProduct(pugi::xml_node aEntry, bool aLoadPE) {
  auto lLine = std::make_unique<kPromoDocumentLine>();
  lLine->SetType("product");
  // No quantity is read from a product entry, so the line stands for one unit and its amounts are
  // unit amounts.
  lLine->fQuantity = Currency::FromInt(1);
  lLine->fId = U::GetNodeValueAsString(aEntry, "Id");
  lLine->fCode = U::GetNodeValueAsString(aEntry, "Code");
  U::ReadAttrs(aEntry, lLine->fAttributes);
  lLine->fUnitBasePrice = U::GetNodeValueAsCurrency(aEntry, "UnitBasePrice");
  lLine->fUnitSpecialPrice = U::GetNodeValueAsCurrency(aEntry, "UnitSpecialPrice");
  // Replaced later by CalcNetAmount, but still converted here: a `NetAmount` that is not a
  // currency value fails the request.
  lLine->fNetAmount = U::GetNodeValueAsCurrency(aEntry, "NetAmount");
  ReadDiscountEntries(aEntry, aLoadPE, tkDiscountEntryForm::def_Short, lLine->fDiscounts);
  return lLine;
}

void WriteHeader(XmlElement aRoot, const kPromoDocument& aDocument) {
  WriteCustomerHeader(aRoot.Add("Header"), aDocument);
}

// Writes more than the short form reads: the price basis and the usage limit elements are not
// taken from the request, so a discount that came with it shows here whatever those fields hold by
// now.
void WriteDiscount(XmlElement aDiscounts, const kPromoDocumentDiscount& aDiscount) {
  XmlElement lNode = aDiscounts.Add("Discount");
  lNode.AddText("Id", aDiscount.fId);
  lNode.AddText("Campaign", aDiscount.fCampaign);
  lNode.AddText("Promo", aDiscount.fSalesPromo);
  lNode.AddText("PromoDefinition", aDiscount.fPromoDefinition);
  lNode.AddText("ReasonCode", aDiscount.fReasonCode);
  lNode.AddText("Description", aDiscount.fDescription);
  lNode.AddCurrency("Amount", aDiscount.fAmount);
  lNode.AddCurrency("AmountBeforeDiscount", aDiscount.fAmountBeforeDiscount);
  lNode.AddCurrency("Percentage", aDiscount.fPercentage);
  lNode.AddText("Source", aDiscount.fSource);
  lNode.AddText("BasedOn", aDiscount.fBasedOn);
  lNode.AddText("BasedOnSpecificPriceList", aDiscount.fBasedOnSpecificPriceList);
  lNode.AddCurrency("BasedOnSpecificPrice", aDiscount.fBasedOnSpecificPrice);
  lNode.AddText("UsageLimitRule", aDiscount.fUsageLimitRule);
  lNode.AddText("UsageLimitRuleCouponType", aDiscount.fUsageLimitRuleCouponType);
  // Spelled "Barcode" as in the PromoDocument's discounts: the host reads it so.
  lNode.AddText("UsageLimitRuleCouponBarcode", aDiscount.fUsageLimitRuleCouponBarCode);
}

void WriteProduct(XmlElement aProducts, const kPromoDocumentLine& aLine) {
  XmlElement lNode = aProducts.Add("Product");
  lNode.AddText("Id", aLine.fId);
  lNode.AddText("Code", aLine.fCode);
  U::AddAttrsNode(lNode, aLine.fAttributes);
  lNode.AddCurrency("UnitBasePrice", aLine.fUnitBasePrice);
  lNode.AddCurrency("UnitSpecialPrice", aLine.fUnitSpecialPrice);
  lNode.AddCurrency("NetAmount", aLine.fNetAmount);
  // Added before the loop, so a product without discounts still gets its `Discounts` element.
  XmlElement lDiscounts = lNode.Add("Discounts");
  for (const auto& lDiscount : aLine.fDiscounts) WriteDiscount(lDiscounts, *lDiscount);
}

void WriteDocument(XmlTextWriter& aXml, const kPromoDocument& aDocument) {
  const XmlElement lRoot = aXml.Document().Add(kRootName);
  WriteHeader(lRoot, aDocument);
  XmlElement lProducts = lRoot.Add("Products");
  for (const kPromoDocumentLine* lLine : aDocument.fLines) WriteProduct(lProducts, *lLine);
}

}  // namespace

std::unique_ptr<kPromoDocument> LoadGetCustomerPricesDocument(const std::string& aDocument, bool aLoadPE) {
  pugi::xml_document lXml;
  // lXml owns the nodes behind the root handle, so it has to live until the element overload has
  // returned.
  return LoadGetCustomerPricesDocument(ParseCustomerDocumentRoot(lXml, aDocument, kRootName), aLoadPE);
}

std::unique_ptr<kPromoDocument> LoadGetCustomerPricesDocument(pugi::xml_node aRoot, bool aLoadPE) {
  RequireDocumentName(aRoot, kRootName);
  auto lDocument = std::make_unique<kPromoDocument>();
  ReadHeader(aRoot, aLoadPE, *lDocument);
  U::ForEachEntry(U::GetRequiredNode(aRoot, "Products"),
                  [&](pugi::xml_node aEntry) { lDocument->fLines.Add(ReadProduct(aEntry, aLoadPE)); });
  // Runs once the discounts are in place: a `NetAmount` sent with a "PE" discount already taken
  // off would no longer fit a line from which that discount was dropped.
  for (kPromoDocumentLine* lLine : lDocument->fLines) lLine->CalcNetAmount();
  return lDocument;
}

std::string SaveGetCustomerPricesDocument(const kPromoDocument& aDocument) {
  XmlTextWriter lXml;
  WriteDocument(lXml, aDocument);
  return lXml.Finish();
}

void SaveGetCustomerPricesDocument(const kPromoDocument& aDocument, TextSink& aAnswer) {
  XmlTextWriter lXml(aAnswer);
  // The text goes out while it is being written, so an exception part way may leave aAnswer with
  // the beginning of an answer.
  WriteDocument(lXml, aDocument);
  lXml.Finish();
}

}  // namespace promoe
