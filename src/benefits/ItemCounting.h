#pragma once

#include <cstdint>

#include "base/Currency.h"

namespace promoe {

class kPromoDocumentLine;

// Items a limited benefit still involves at the start: the benefit's fNrItems times the number of
// applications (of the promotion, or of one product). 0 items means no limit, and the calculators
// then take every line whole.
Currency ItemsToInvolve(Currency aNrItems, int32_t aCount);

// The amount of aQuantity units of the line at its current unit amount, fNetAmount / fQuantity x
// aQuantity, as one formula rounded once. A line is never divided: the discount computed on this part
// is written on the whole line. A line of quantity 0 has no unit amount and gives 0, so it takes no
// part in a discount.
Currency LineAmount(const kPromoDocumentLine& aLine, Currency aQuantity);

}  // namespace promoe
