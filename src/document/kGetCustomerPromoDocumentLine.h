#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "base/Currency.h"

namespace promoe {

// One promotion available to the customer, with what its usage limit still allows.
class kGetCustomerPromoDocumentLine {
 public:
  std::string fId;
  std::string fCampaign;
  std::string fCampaignDescription;
  std::string fPromoDefinition;
  std::string fPromoDefinitionDescription;
  std::string fSalesPromo;  // "Promo" in the XML
  std::string fReceiptDescription;
  int32_t fCount = 0;
  std::string fUsageLimitRule;
  bool fApplyLimit = false;
  bool fApplyLimitNr = false;
  int32_t fRemainingNr = 0;
  bool fApplyLimitDiscountAmount = false;
  Currency fRemainingDiscountAmount;
  bool fApplyLimitAmountBeforeDiscount = false;
  Currency fRemainingAmountBeforeDiscount;
};

using kGetCustomerPromoDocumentLines = std::vector<std::unique_ptr<kGetCustomerPromoDocumentLine>>;

}  // namespace promoe
