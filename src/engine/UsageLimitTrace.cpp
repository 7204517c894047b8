/*
 * Writes a usage-limit answer to the engine's trace as four lines: whether a limit applies at all,
 * then the number, the discount amount and the amount before discount, each with its own flag and
 * remainder.
 */
#include "engine/UsageLimitTrace.h"

#include "engine/kPromoEngine.h"

namespace promoe {

namespace {

const char* Flag(bool aValue) { return aValue ? "1" : "0"; }

}  // namespace

void TraceUsageLimitAnswer(const kPromoEngine& aEngine, const std::string& aDocumentId,
                           const tZR_PromoUsageLimit& aLimit) {
  // Leaves before any text is put together when steps are not traced.
  if (!aEngine.TracesSteps()) return;
  aEngine.Trace(aDocumentId, "|-> GetPromoDefinitionUsageByRule Result ApplyLimit [", Flag(aLimit.fApplyLimit), "]");
  // The remainder is written even when its flag is 0, so read the flag first.
  aEngine.Trace(aDocumentId, "|-> GetPromoDefinitionUsageByRule Result ApplyLimitNr [", Flag(aLimit.fApplyLimitNr),
                "] RemaininingNr [", aLimit.fRemainingNr, "]");
  aEngine.Trace(aDocumentId, "|-> GetPromoDefinitionUsageByRule Result ApplyLimitDiscountAmount [",
                Flag(aLimit.fApplyLimitDiscountAmount), "] RemainingDiscountAmount [",
                aLimit.fRemainingDiscountAmount, "]");
  aEngine.Trace(aDocumentId, "|-> GetPromoDefinitionUsageByRule Result ApplyLimitAmountBeforeDiscount [",
                Flag(aLimit.fApplyLimitAmountBeforeDiscount), "] RemainingAmountBeforeDiscount [",
                aLimit.fRemainingAmountBeforeDiscount, "]");
}

}  // namespace promoe
