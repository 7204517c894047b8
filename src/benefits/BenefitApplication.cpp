/*
 * Answers, from the data borrowed for one benefit's application, which course a calculator has to
 * take, and frames its use of the usage limit: logged at the start, stored at the end.
 */
#include "benefits/BenefitApplication.h"

#include "benefits/BenefitLineSelection.h"
#include "benefits/BenefitUsageLimit.h"
#include "catalogue/kPromoBenefit.h"
#include "catalogue/kPromoDefinition.h"
#include "document/kPromoDocumentLines.h"
#include "evaluation/kPromoSolverSub2Item.h"

namespace promoe {

const std::string& BenefitApplication::DefinitionCode() const { return fItem.fDefinition->fCode; }

// An absent or empty map counts as no count per product, so callers may dereference the pointer
// after a true result.
bool BenefitApplication::HasPromoCountByProduct() const {
  return fPromoBenefit.fTarget == tkPromoBenefitTarget::Triggers && fPromoBenefit.fGroupByTriggerLinesProduct &&
         fPromoCountByProduct && !fPromoCountByProduct->empty();
}

// Without fLinesToApplyDiscount the split type has no effect and the discount stays on the benefit
// lines.
bool BenefitApplication::HasDiscountSplitOverTriggerLines() const {
  return fPromoBenefit.fDiscountSplitType != tkDiscountSplitType::OnlyOnBenefitLines && fLinesToApplyDiscount;
}

BenefitLineSelection BenefitApplication::LineSelection() const {
  return BenefitLineSelection(fBenefitLines, fPromoBenefit, fGroupByMostLessExpensiveLinesCount, fTrace);
}

void BenefitApplication::LogUsageLimit(const BenefitUsageLimit& aUsageLimit) const {
  fTrace.Step("NrItems [", fPromoBenefit.fNrItems, "] PromoCountByProduct assigned [",
              (fPromoCountByProduct ? "1" : "0"), "] GroupByTriggerLinesProduct [",
              (fPromoBenefit.fGroupByTriggerLinesProduct ? "1" : "0"), "] RemainingDiscountAmount [",
              aUsageLimit.RemainingDiscountAmount(), "] RemainingAmountBeforeDiscount [",
              aUsageLimit.RemainingAmountBeforeDiscount(), "]");
}

void BenefitApplication::FinishUsageLimit(const BenefitUsageLimit& aUsageLimit) const {
  // A simulation uses up the working values only, so the stored limit is the same afterwards.
  if (fSimulateBenefitApplication || !fPromoUsageLimit) return;
  aUsageLimit.WriteBack(*fPromoUsageLimit);
}

}  // namespace promoe
