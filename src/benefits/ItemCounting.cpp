/*
 * Computes item counts and partial line amounts in long double, converting to Currency only at the
 * end so that intermediate results are not rounded.
 */
#include "benefits/ItemCounting.h"

#include "document/kPromoDocumentLine.h"

namespace promoe {

Currency ItemsToInvolve(Currency aNrItems, int32_t aCount) {
  return Currency::FromFormula(aNrItems.AsLongDouble() * aCount);
}

Currency LineAmount(const kPromoDocumentLine& aLine, Currency aQuantity) {
  if (aLine.fQuantity.IsZero()) return Currency();
  return Currency::FromFormula(aLine.fNetAmount.AsLongDouble() / aLine.fQuantity.AsLongDouble() *
                               aQuantity.AsLongDouble());
}

}  // namespace promoe
