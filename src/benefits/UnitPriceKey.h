#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "base/Currency.h"

namespace promoe {

// The sort key of a line's unit price fNetAmount / fQuantity for the price-ordered line selection:
// the price with three decimals (halves away from zero), the decimal point removed, left-padded with
// "0" and cut to its last 11 characters (12.5 -> "00000012500", 0.333 -> "00000000333"). Keys compare
// as text; text order equals price order for unit prices below 100 000 000. A quantity of 0 has no
// unit price and is never a candidate; it gives the key of 0.
std::string UnitPriceKey(Currency aNetAmount, Currency aQuantity);

// A key of UnitPriceKey as a number in the keys' text order, for sorting many of them: keys of 11
// characters, digits and "-", compare as their ranks do.
uint64_t UnitPriceRank(std::string_view aKey);

}  // namespace promoe
