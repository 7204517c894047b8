/*
 * Starts a result from the usage-limit answer of its analysis, when there is one, and collects
 * copies of simulated discounts and benefits, numbering the two lists separately.
 */
#include "engine/kConcludePromoResult.h"

#include <memory>
#include <string>

#include "engine/kAnalyzePromoResult.h"

namespace promoe {

kConcludePromoResult::kConcludePromoResult(kAnalyzePromoResult* aAnalyzePromoResult)
    : fAnalyzePromoResult(aAnalyzePromoResult) {
  if (aAnalyzePromoResult && aAnalyzePromoResult->fPromoUsageLimit) {
    fRemainingDiscountAmount = aAnalyzePromoResult->fPromoUsageLimit->fRemainingDiscountAmount;
    fRemainingAmountBeforeDiscount = aAnalyzePromoResult->fPromoUsageLimit->fRemainingAmountBeforeDiscount;
  }
}

void kConcludePromoResult::AddResultDiscount(const kPromoDocumentDiscount& aDiscount) {
  auto lDiscount = std::make_unique<kPromoDocumentDiscount>(aDiscount);
  // The size is read before the append, so ids start at 1: with two discounts stored, the next
  // gets "3".
  lDiscount->fId = std::to_string(fDiscounts.size() + 1);
  lDiscount->fSource = "PE";
  fDiscounts.push_back(std::move(lDiscount));
}

void kConcludePromoResult::AddResultBenefit(const kPromoDocumentBenefit& aBenefit) {
  auto lBenefit = std::make_unique<kPromoDocumentBenefit>(aBenefit);
  lBenefit->fId = std::to_string(fBenefits.size() + 1);
  lBenefit->fSource = "PE";
  fBenefits.push_back(std::move(lBenefit));
}

}  // namespace promoe
