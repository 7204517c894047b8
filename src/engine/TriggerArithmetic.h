#pragma once

#include <cstdint>

#include "base/Currency.h"

namespace promoe {

// count x requirement, as one formula rounded once: what count applications of a trigger take of its
// lines, in the analyses of baskets and of customer prices and in the confirmation of their use.
inline Currency Times(int32_t aCount, Currency aRequirement) {
  return Currency::FromFormula(static_cast<long double>(aCount) * aRequirement.AsLongDouble());
}

}  // namespace promoe
