#pragma once

#include <algorithm>
#include <cstdint>
#include <limits>

#include "base/Currency.h"

namespace promoe {

// count x requirement, as one formula rounded once: what count applications of a trigger take of its
// lines, in the analyses of baskets and of customer prices and in the confirmation of their use.
inline Currency Times(int32_t aCount, Currency aRequirement) {
  return Currency::FromFormula(static_cast<long double>(aCount) * aRequirement.AsLongDouble());
}

// A count of applications, at most the largest 32-bit count (a count is never cut below zero here).
inline int32_t CappedCount(int64_t aCount) {
  return static_cast<int32_t>(std::min<int64_t>(aCount, std::numeric_limits<int32_t>::max()));
}

}  // namespace promoe
