/*
 * Turns a list of applied promotions into trace text, appended in list order to the caller's
 * string; an empty list leaves the string unchanged.
 */
#include "document/kPromoDocumentPromoApplied.h"

#include "base/TraceText.h"

namespace promoe {

void AppendTraceText(std::string& aOut, const TracePromosApplied& aPart) {
  for (const auto& lApplied : aPart.fList)
    AppendTraceParts(aOut, " PROMO [", lApplied->fPromoDefinition, "] Source [", lApplied->fSource,
                     "] Discount Amount [", lApplied->fDiscountAmount, "] Amount Before Discount [",
                     lApplied->fAmountBeforeDiscount, "]; ");
}

}  // namespace promoe
