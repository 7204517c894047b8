#pragma once

#include <vector>

#include "catalogue/tZR_BasketPromo.h"
#include "document/kPromoDocumentPromoApplied.h"

namespace promoe {

// The promotions applied to the basket so far, as the usage-limit rules count them: one record per
// applied row, in order, with its definition, rule and amounts.
std::vector<tZR_BasketPromo> ToBasketPromos(const kPromoDocumentPromosApplied& aPromosApplied);

}  // namespace promoe
