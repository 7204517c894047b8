/*
 * Formats an amount by integer arithmetic on whole cents, so no binary fraction can disturb the
 * digits.
 */
#include "DisplayAmount.h"

#include <cstdlib>

namespace promoe {

std::string DisplayAmount(Currency aAmount) {
  const int64_t lCents = RoundToCents(aAmount).Units() / 100;
  // The sign is written separately because -5 cents divided by 100 is 0, which would lose the
  // minus of "-0.05".
  const int64_t lAbsolute = std::llabs(lCents);
  const std::string lFraction = std::to_string(lAbsolute % 100);
  return (lCents < 0 ? "-" : "") + std::to_string(lAbsolute / 100) + "." + (lFraction.size() < 2 ? "0" : "") +
         lFraction;
}

}  // namespace promoe
