/*
 * Flattens the applied rows in one pass, keeping their order and repeated codes; an empty list
 * gives an empty vector.
 */
#include "engine/BasketPromos.h"

namespace promoe {

std::vector<tZR_BasketPromo> ToBasketPromos(const kPromoDocumentPromosApplied& aPromosApplied) {
  std::vector<tZR_BasketPromo> lBasketPromos;
  lBasketPromos.reserve(aPromosApplied.size());
  for (const auto& lApplied : aPromosApplied)
    lBasketPromos.push_back({lApplied->fPromoDefinition, lApplied->fUsageLimitRule, lApplied->fDiscountAmount,
                             lApplied->fAmountBeforeDiscount});
  return lBasketPromos;
}

}  // namespace promoe
