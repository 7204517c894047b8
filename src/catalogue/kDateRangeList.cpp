/*
 * Tests a day against a list of periods and prints the periods for traces.
 */
#include "catalogue/kDateRangeList.h"

#include <cmath>

namespace promoe {

bool kDateRangeList::CheckDate(DateTime aDate) const {
  // Dropping the fraction turns 100.75 into 100, so a period ending at 100.0 still covers that
  // whole day.
  const DateTime lDay(std::trunc(aDate.Value()));
  for (const DateRangeEntry& lRange : *this) {
    if (lRange.fStart <= lDay && lDay <= lRange.fEnd) return true;
  }
  return false;
}

std::string kDateRangeList::Print() const {
  constexpr std::string_view kShortDateTime = "yyyy-mm-dd hh:nn:ss";
  std::string lText;
  for (const DateRangeEntry& lRange : *this) {
    lText += "From [" + FormatDateTime(kShortDateTime, lRange.fStart) + "] To [" +
             FormatDateTime(kShortDateTime, lRange.fEnd) + "] -- ";
  }
  return lText;
}

}  // namespace promoe
