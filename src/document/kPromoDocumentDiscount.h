#pragma once

#include <memory>
#include <string>
#include <vector>

#include "base/Currency.h"

namespace promoe {

// A discount on one line or on the whole document. Copying copies every field.
class kPromoDocumentDiscount {
 public:
  std::string fId;
  std::string fRefLineId;
  std::string fCampaign;
  std::string fPromoDefinition;
  std::string fSalesPromo;  // "Promo" in the XML
  std::string fReasonCode;
  std::string fDescription;  // receipt text
  Currency fAmount;
  Currency fAmountBeforeDiscount;  // the amount the discount was computed on
  Currency fPercentage;
  // Shared by the discounts of one calculation: empty or a GUID text. Merging for output keeps the first.
  std::string fGroup;
  std::string fSource;  // "PE" when this engine made the discount
  std::string fBasedOn;
  std::string fBasedOnSpecificPriceList;
  Currency fBasedOnSpecificPrice;
  std::string fUsageLimitRule;
  std::string fUsageLimitRuleCouponType;
  std::string fUsageLimitRuleCouponBarCode;
};

using kPromoDocumentDiscountList = std::vector<std::unique_ptr<kPromoDocumentDiscount>>;

}  // namespace promoe
