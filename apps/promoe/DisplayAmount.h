#pragma once

#include <string>

#include "base/Currency.h"

namespace promoe {

// An amount as a receipt shows it: rounded to cents (halves away from zero), always two decimals
// ("2.40", "69.00", "-1.16"). For display only: the documents keep their four decimals.
std::string DisplayAmount(Currency aAmount);

}  // namespace promoe
