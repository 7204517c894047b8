/*
 * Writes the answer of a usage-limit rule to the document's trace as four lines: the overall flag,
 * then count, discount amount and amount before discount, each flag with what remains.
 */
#include "engine/UsageLimitTrace.h"

#include "base/TextUtils.h"
#include "engine/kPromoEngine.h"

namespace promoe {

namespace {}  // namespace

void TraceUsageLimitAnswer(const kPromoEngine& aEngine, const std::string& aDocumentId,
                           const tZR_PromoUsageLimit& aLimit) {
  // Tested once up front, so no flag text is built while step tracing is off.
  if (!aEngine.TracesSteps()) return;
  aEngine.Trace(aDocumentId, "|-> GetPromoDefinitionUsageByRule Result ApplyLimit [", FlagText(aLimit.fApplyLimit),
                "]");
  // The remainder is printed even when its flag is false, so read the two together.
  aEngine.Trace(aDocumentId, "|-> GetPromoDefinitionUsageByRule Result ApplyLimitNr [", FlagText(aLimit.fApplyLimitNr),
                "] RemaininingNr [", aLimit.fRemainingNr, "]");
  aEngine.Trace(aDocumentId, "|-> GetPromoDefinitionUsageByRule Result ApplyLimitDiscountAmount [",
                FlagText(aLimit.fApplyLimitDiscountAmount), "] RemainingDiscountAmount [",
                aLimit.fRemainingDiscountAmount, "]");
  aEngine.Trace(aDocumentId, "|-> GetPromoDefinitionUsageByRule Result ApplyLimitAmountBeforeDiscount [",
                FlagText(aLimit.fApplyLimitAmountBeforeDiscount), "] RemainingAmountBeforeDiscount [",
                aLimit.fRemainingAmountBeforeDiscount, "]");
}

}  // namespace promoe
