#pragma once

#include "base/Currency.h"
#include "catalogue/PromoEnums.h"

namespace promoe {

// Moves a price onto the grid of a rounding value: prices ending in .99, steps of 0.05 and so on.
// The grid lives inside the decade unit M of the rounding value (0.05 -> 0.1, 0.99 -> 1, 5 -> 10).
// With intermediate values the grid points are every multiple of the rounding value within M
// (0.30: .3, .6, .9 and the whole unit); without, one point per unit at the rounding value's digits
// (0.99: 11.99, 12.99). RoundCeil moves a value already on the grid up to the next point;
// RoundNearest sends an exact half to the lower point.
// A rounding value of 0 or less defines no grid: the value comes back unchanged.
// Pure: no state, safe from any thread.
Currency ApplyRounding(tkRoundingType aRoundingType, bool aUseIntermediateValue, Currency aRoundingValue,
                       Currency aValue);

}  // namespace promoe
