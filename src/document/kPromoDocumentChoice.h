#pragma once

#include <memory>
#include <string>
#include <vector>

#include "base/Currency.h"
#include "document/kPromoDocumentBenefit.h"
#include "document/kPromoDocumentDiscount.h"

namespace promoe {

// A promotion offered to the customer as an alternative, with what it would give.
class kPromoDocumentChoice {
 public:
  std::string fId;
  std::string fCampaign;
  std::string fPromoDefinition;
  std::string fSalesPromo;  // "Promo" in the XML
  std::string fSource = "PE";
  Currency fTotalDiscountAmount;
  kPromoDocumentDiscountList fDiscounts;
  kPromoDocumentBenefits fBenefits;
};

using kPromoDocumentChoiceList = std::vector<std::unique_ptr<kPromoDocumentChoice>>;

}  // namespace promoe
