#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "base/Currency.h"
#include "benefits/BenefitTrace.h"

namespace promoe {

class BenefitLineSelection;
class BenefitUsageLimit;
class kPromoBenefit;
class kPromoDocumentLines;
class kPromoSolverSub2Item;
struct tZR_PromoUsageLimit;

// What the discount calculators borrow for one benefit's application, as the manager was given it.
// Lives on the manager's stack for the one call.
struct BenefitApplication {
  const kPromoSolverSub2Item& fItem;
  const kPromoBenefit& fPromoBenefit;
  const int32_t fPromoCount;
  const std::map<std::string, int32_t>* const fPromoCountByProduct;  // may be absent
  const kPromoDocumentLines& fBenefitLines;
  const kPromoDocumentLines* const fLinesToApplyDiscount;  // may be absent
  const bool fSimulateBenefitApplication;
  const Currency fGroupByMostLessExpensiveLinesCount;
  tZR_PromoUsageLimit* const fPromoUsageLimit;  // may be absent
  const BenefitTrace fTrace;

  const std::string& DefinitionCode() const;
  // Per product: target Triggers, grouping by trigger-line product and a count per product.
  bool HasPromoCountByProduct() const;
  // The discount is computed on the benefit lines and split over fLinesToApplyDiscount.
  bool HasDiscountSplitOverTriggerLines() const;
  // The selection of the cheapest or the dearest units among fBenefitLines.
  BenefitLineSelection LineSelection() const;
  void LogUsageLimit(const BenefitUsageLimit& aUsageLimit) const;
  // Ends a calculator's use of the usage limit: a real run stores the working values.
  void FinishUsageLimit(const BenefitUsageLimit& aUsageLimit) const;
};

// The manager's results of the call, which the calculators keep up to date.
struct BenefitTotals {
  Currency& fTotalDiscountAmount;
  Currency& fTotalAmountBeforeDiscount;
  bool& fBenefitWithDiscount;
};

}  // namespace promoe
