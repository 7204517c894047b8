#include "catalogue/kPromoCampaignWeekDayList.h"

namespace promoe {

const kPromoCampaignWeekDay* kPromoCampaignWeekDayList::GetWeekDay(int32_t aDayOfWeek, DateTime aTime) const {
  // Whole milliseconds, so that a time taken from a full date-time equals the same time read from
  // a record even where the two doubles differ in their last bits.
  const int64_t lTime = aTime.MillisecondsSinceMidnight();
  for (const kPromoCampaignWeekDay& lDay : *this) {
    if (lDay.fDayOfWeek != aDayOfWeek) continue;
    const int64_t lStart = lDay.fStartTime.MillisecondsSinceMidnight();
    const int64_t lEnd = lDay.fEndTime.MillisecondsSinceMidnight();
    if ((lStart == 0 && lEnd == 0) || (lStart <= lTime && lTime <= lEnd)) return &lDay;
  }
  return nullptr;
}

}  // namespace promoe
