/*
 * Answers questions about how one benefit is to be applied, from the benefit's settings and the
 * optional inputs held beside it. An optional input counts only when the matching setting asks for
 * it, and it is tested for null before use.
 */
#include "benefits/tBenefitApplication.h"

#include "benefits/kBenefitLineSelection.h"
#include "benefits/kBenefitUsageLimit.h"
#include "catalogue/kPromoBenefit.h"
#include "catalogue/kPromoDefinition.h"
#include "document/kPromoDocumentLines.h"
#include "evaluation/kPromoSolverSub2Item.h"

namespace promoe {

const std::string& tBenefitApplication::DefinitionCode() const { return fItem.fDefinition->fCode; }

// A map that is present but empty counts as absent, so callers may rely on at least one product
// entry.
bool tBenefitApplication::HasPromoCountByProduct() const {
  return fPromoBenefit.fTarget == tkPromoBenefitTarget::Triggers && fPromoBenefit.fGroupByTriggerLinesProduct &&
         fPromoCountByProduct && !fPromoCountByProduct->empty();
}

// Needs both a split type that reaches beyond the benefit lines and the lines to reach; with
// either missing the discount stays on the benefit lines.
bool tBenefitApplication::HasDiscountSplitOverTriggerLines() const {
  return fPromoBenefit.fDiscountSplitType != tkDiscountSplitType::OnlyOnBenefitLines && fLinesToApplyDiscount;
}

kBenefitLineSelection tBenefitApplication::LineSelection() const {
  return kBenefitLineSelection(fBenefitLines, fPromoBenefit, fGroupByMostLessExpensiveLinesCount, fTrace);
}

void tBenefitApplication::LogUsageLimit(const kBenefitUsageLimit& aUsageLimit) const {
  fTrace.Step("NrItems [", fPromoBenefit.fNrItems, "] PromoCountByProduct assigned [",
              (fPromoCountByProduct ? "1" : "0"), "] GroupByTriggerLinesProduct [",
              (fPromoBenefit.fGroupByTriggerLinesProduct ? "1" : "0"), "] RemainingDiscountAmount [",
              aUsageLimit.RemainingDiscountAmount(), "] RemainingAmountBeforeDiscount [",
              aUsageLimit.RemainingAmountBeforeDiscount(), "]");
}

// What a calculator takes from the limit reaches the shared limit only here. A simulation skips
// this, so that trying out a benefit uses nothing up.
void tBenefitApplication::FinishUsageLimit(const kBenefitUsageLimit& aUsageLimit) const {
  if (fSimulateBenefitApplication || !fPromoUsageLimit) return;
  aUsageLimit.WriteBack(*fPromoUsageLimit);
}

}  // namespace promoe
