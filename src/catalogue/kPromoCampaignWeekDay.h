#pragma once

#include <cstdint>

#include "base/DateTime.h"

namespace promoe {

// A week day on which a campaign runs, with its own daily window.
struct kPromoCampaignWeekDay {
  int32_t fDayOfWeek = 0;  // 1 = Sunday ... 7 = Saturday; 0 matches no day
  DateTime fStartTime;     // time of day; both times 0 means the whole day
  DateTime fEndTime;
};

}  // namespace promoe
