#pragma once

#include <cstdint>
#include <pugixml.hpp>
#include <string>
#include <vector>

#include "base/DateTime.h"
#include "document/kPromoCustomer.h"
#include "document/kPromoToIgnore.h"
#include "document/kPromoUtil.h"

namespace promoe {

// Parts that the customer-promotions and customer-prices documents share, read and written in the forms
// of the PromoDocument (see kPromoUtil).

// Parses aText into aXml and answers its root element. Throws std::runtime_error when the text is not XML
// (aRootName names the document in the message).
pugi::xml_node ParseCustomerDocumentRoot(pugi::xml_document& aXml, const std::string& aText, const char* aRootName);
// Throws std::runtime_error "Root Node must be " + aRootName when the element has another name.
void RequireDocumentName(pugi::xml_node aElement, const char* aRootName);

// A header date that is missing reads as now.
DateTime ReadHeaderDateTime(pugi::xml_node aHeader, const char* aName);
// `Code` and `Attrs` of the required customer element aName.
void ReadCustomer(pugi::xml_node aHeader, const char* aName, kPromoCustomer& aCustomer);
// Each entry's child `Id`.
void ReadUsageItemsToIgnore(pugi::xml_node aHeader, std::vector<std::string>& aUsageItemsToIgnore);
// Each entry's `PromoDefinition` and `Promotion`; an entry naming neither is skipped.
void ReadPromosToIgnore(pugi::xml_node aHeader, kPromoToIgnoreList& aPromosToIgnore);
// The child's decimal integer value; 0 when it is missing, empty or not a 32-bit decimal integer. The host
// fills these counts itself, so a count it cannot write must not fail the request.
int32_t GetNodeValueAsLenientInteger(pugi::xml_node aParent, const char* aName);

void WriteCustomer(XmlElement aHeader, const char* aName, const kPromoCustomer& aCustomer);
// One `UsageItemToIgnore` with child `Id` per entry.
void WriteUsageItemsToIgnore(XmlElement aHeader, const std::vector<std::string>& aUsageItemsToIgnore);
// One `PromoToIgnore` with `PromoDefinition` and `Promotion` per entry.
void WritePromosToIgnore(XmlElement aHeader, const kPromoToIgnoreList& aPromosToIgnore);

// The header fields both customer documents carry, read from and written to the `Header` element;
// each document adds its own (coupon, discounts) around them.
template <typename TDocument>
void ReadCustomerHeader(pugi::xml_node aHeader, TDocument& aDocument) {
  aDocument.fId = kPromoUtil::GetNodeValueAsString(aHeader, "Id");
  aDocument.fStore = kPromoUtil::GetNodeValueAsString(aHeader, "Store");
  aDocument.fChannel = kPromoUtil::GetNodeValueAsString(aHeader, "Channel");
  aDocument.fDateTime = ReadHeaderDateTime(aHeader, "DateTime");
  aDocument.fDeliveryDateTime = ReadHeaderDateTime(aHeader, "DeliveryDateTime");
  ReadCustomer(aHeader, "LoyaltyCustomer", aDocument.fLoyaltyCustomer);
  ReadCustomer(aHeader, "Customer", aDocument.fCustomer);
  aDocument.fLanguage = kPromoUtil::GetNodeValueAsString(aHeader, "Language");
  aDocument.fCouponTypeCode = kPromoUtil::GetNodeValueAsString(aHeader, "Coupon");
  ReadUsageItemsToIgnore(aHeader, aDocument.fUsageItemsToIgnore);
  ReadPromosToIgnore(aHeader, aDocument.fPromosToIgnore);
}

template <typename TDocument>
void WriteCustomerHeader(XmlElement aHeader, const TDocument& aDocument) {
  aHeader.AddText("Id", aDocument.fId);
  aHeader.AddText("Store", aDocument.fStore);
  aHeader.AddText("Channel", aDocument.fChannel);
  aHeader.AddText("Language", aDocument.fLanguage);
  kPromoUtil::AddDateTimeNode(aHeader, "DateTime", aDocument.fDateTime);
  kPromoUtil::AddDateTimeNode(aHeader, "DeliveryDateTime", aDocument.fDeliveryDateTime);
  WriteCustomer(aHeader, "LoyaltyCustomer", aDocument.fLoyaltyCustomer);
  WriteCustomer(aHeader, "Customer", aDocument.fCustomer);
  WriteUsageItemsToIgnore(aHeader, aDocument.fUsageItemsToIgnore);
  WritePromosToIgnore(aHeader, aDocument.fPromosToIgnore);
}
}  // namespace promoe
