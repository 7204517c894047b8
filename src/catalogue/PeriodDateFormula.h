#pragma once

#include <string>

#include "base/DateTime.h"

namespace promoe {

// Date formulas of usage-limit periods: operators separated by ";" applied left to right
// ("ms;d-1": the last day of the previous month). False, aResultDate untouched, when an operator
// fails; a non-numeric argument or an impossible date throws std::invalid_argument.
bool CalcDate(DateTime aDateStart, const std::string& aOperations, DateTime& aResultDate);
// One operator: a unit letter (d m y h n s z j) and an absolute or signed relative argument.
bool ApplyOperatorToDate(DateTime aDate, const std::string& aOperator, DateTime& aResultDate);

}  // namespace promoe
