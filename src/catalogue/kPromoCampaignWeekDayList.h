#pragma once

#include <vector>

#include "catalogue/kPromoCampaignWeekDay.h"

namespace promoe {

class kPromoCampaignWeekDayList : public std::vector<kPromoCampaignWeekDay> {
 public:
  // The first entry, in list order, for aDayOfWeek (1 = Sunday) whose window admits the time of day
  // aTime: both window times 0 admit any time, otherwise start <= aTime <= end, both ends included,
  // compared to the millisecond. Null when none does.
  const kPromoCampaignWeekDay* GetWeekDay(int32_t aDayOfWeek, DateTime aTime) const;
};

}  // namespace promoe
