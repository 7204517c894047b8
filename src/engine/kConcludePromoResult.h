#pragma once

#include "base/Currency.h"
#include "document/kPromoDocumentBenefit.h"
#include "document/kPromoDocumentDiscount.h"

namespace promoe {

class kAnalyzePromoResult;

// The outcome of concluding or simulating one promotion: whether its benefits were given, whether it
// asks the host to pick items, its discount totals and, for a simulation, the discounts and benefits it
// would give. Created by the one who concludes (ConcludePromo, the customer requests), filled by
// AssignBenefit, owned by its creator. Must not outlive the analysis it names.
class kConcludePromoResult {
 public:
  // Without an analysis: nothing applied, every benefit with a discount so far, all amounts 0.
  kConcludePromoResult() = default;
  // The same for that analysis; the remaining amounts start from its usage-limit answer, when it has one.
  explicit kConcludePromoResult(kAnalyzePromoResult* aAnalyzePromoResult);
  kConcludePromoResult(const kConcludePromoResult&) = delete;
  kConcludePromoResult& operator=(const kConcludePromoResult&) = delete;

  // Appends a copy of a simulated discount, numbered by its position in fDiscounts and marked "PE".
  void AddResultDiscount(const kPromoDocumentDiscount& aDiscount);
  // Appends a copy of a simulated benefit, numbered by its position in fBenefits and marked "PE".
  void AddResultBenefit(const kPromoDocumentBenefit& aBenefit);

  bool fBenefitsApplied = false;                       // at least one benefit was assigned
  bool fItemsToChoose = false;                         // a benefit asked the host to choose items
  kAnalyzePromoResult* fAnalyzePromoResult = nullptr;  // not owned; may be absent
  bool fBenefitWithDiscount = true;                    // false as soon as one benefit gave no discount
  Currency fDiscountAmount;
  Currency fAmountBeforeDiscount;
  // What the usage-limit rule still allows after this promotion.
  Currency fRemainingDiscountAmount;
  Currency fRemainingAmountBeforeDiscount;
  kPromoDocumentDiscountList fDiscounts;  // what a simulation would give
  kPromoDocumentBenefits fBenefits;       // non-discount benefits a simulation would give
};

}  // namespace promoe
