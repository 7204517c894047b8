/*
 * Checks which moments a list of date ranges and a list of weekday windows let through, with most
 * cases placed right at the ends. A date range is asked with a full date-time, a weekday window
 * with a day number and a time of day held as a fraction of a day. The two helpers build such
 * values.
 */
#include <gtest/gtest.h>

#include <string>

#include "catalogue/kDateRangeList.h"
#include "catalogue/kPromoCampaignWeekDayList.h"

namespace promoe {
namespace {

DateTime At(int aYear, int aMonth, int aDay, int aHour = 0, int aMinute = 0, int aSecond = 0, int aMs = 0) {
  return DateTime::Encode({aYear, aMonth, aDay, aHour, aMinute, aSecond, aMs});
}

// Adds up milliseconds before the one division, so 18:30 becomes 66,600,000 of 86,400,000, about
// 0.7708 of a day.
DateTime TimeOfDay(int aHour, int aMinute, int aSecond = 0, int aMs = 0) {
  return DateTime((((aHour * 60.0 + aMinute) * 60.0 + aSecond) * 1000.0 + aMs) / DateTime::kMillisecondsPerDay);
}

TEST(kDateRangeList, CheckDateComparesTheDayWithTheStoredEnds) {
  kDateRangeList lMarch;
  lMarch.push_back({At(2026, 3, 1), At(2026, 3, 31)});
  kDateRangeList lLateStart;
  lLateStart.push_back({At(2026, 3, 1, 10), At(2026, 3, 5)});
  kDateRangeList lTwo;
  lTwo.push_back({At(2026, 1, 1), At(2026, 1, 31)});
  lTwo.push_back({At(2026, 6, 1), At(2026, 6, 30)});
  const kDateRangeList lEmpty;

  struct Case {
    const char* name;
    const kDateRangeList& ranges;
    DateTime date;
    bool expected;
  };
  // CheckDate drops the time of the asked date but not that of the stored ends. 31 March 18:00
  // counts as midnight and equals the end; 1 March 12:00 also becomes midnight and so lies before
  // a start at 10:00.
  const Case kCases[] = {
      {"last day in the evening", lMarch, At(2026, 3, 31, 18), true},
      {"first day at midnight", lMarch, At(2026, 3, 1), true},
      {"day before", lMarch, At(2026, 2, 28, 23, 59, 59, 999), false},
      {"day after", lMarch, At(2026, 4, 1), false},
      {"start later than midnight excludes its first day", lLateStart, At(2026, 3, 1, 12), false},
      {"second day of a late start", lLateStart, At(2026, 3, 2, 9), true},
      {"second range", lTwo, At(2026, 6, 15, 8), true},
      {"between ranges", lTwo, At(2026, 3, 15), false},
      {"empty list", lEmpty, At(2026, 3, 15), false},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.ranges.CheckDate(c.date), c.expected);
  }
}

TEST(kDateRangeList, PrintListsEveryRange) {
  kDateRangeList lRanges;
  EXPECT_EQ(lRanges.Print(), "");
  lRanges.push_back({At(2026, 3, 1), At(2026, 3, 31, 23, 59, 59)});
  lRanges.push_back({At(2026, 6, 1, 8, 30), At(2026, 6, 2)});
  // The separator follows the last range as well, and an empty list prints nothing.
  EXPECT_EQ(lRanges.Print(),
            "From [2026-03-01 00:00:00] To [2026-03-31 23:59:59] -- "
            "From [2026-06-01 08:30:00] To [2026-06-02 00:00:00] -- ");
}

TEST(kPromoCampaignWeekDayList, GetWeekDayFindsTheFirstAdmittingEntry) {
  // Monday is 2 in the numbering of DayOfWeek, which the last check confirms.
  constexpr int32_t kMonday = 2, kTuesday = 3, kWednesday = 4;
  kPromoCampaignWeekDayList lDays;
  lDays.push_back({kMonday, TimeOfDay(9, 0), TimeOfDay(12, 0)});
  lDays.push_back({kMonday, TimeOfDay(14, 0), TimeOfDay(18, 30)});
  // Two empty times stand for the whole day, not for a window without length.
  lDays.push_back({kWednesday, DateTime(), DateTime()});
  // 2026-03-02 is a Monday: its time of day taken from the full date-time value.
  const DateTime lMondayEvening = At(2026, 3, 2, 18, 30);
  // Subtracting the day from a much larger value can leave a fraction that differs from
  // TimeOfDay(18, 30) in its last digits. The window that ends at 18:30 must admit it all the
  // same.
  const DateTime lEveningTime(lMondayEvening.Value() - lMondayEvening.DateOnly().Value());

  struct Case {
    const char* name;
    int32_t day;
    DateTime time;
    // Compared by address, so the answer must be the entry in the list itself and not a copy.
    const kPromoCampaignWeekDay* expected;
  };
  const Case kCases[] = {
      {"window end included", kMonday, TimeOfDay(12, 0), &lDays[0]},
      {"window start included", kMonday, TimeOfDay(9, 0), &lDays[0]},
      {"one minute after the end", kMonday, TimeOfDay(12, 1), nullptr},
      {"just before the start", kMonday, TimeOfDay(8, 59, 59, 999), nullptr},
      {"second window of the day", kMonday, TimeOfDay(15, 0), &lDays[1]},
      {"end taken from a date-time", kMonday, lEveningTime, &lDays[1]},
      {"whole day at midnight", kWednesday, TimeOfDay(0, 0), &lDays[2]},
      {"whole day at night", kWednesday, TimeOfDay(23, 59, 59, 999), &lDays[2]},
      {"day without entry", kTuesday, TimeOfDay(10, 0), nullptr},
      {"unknown day", 0, TimeOfDay(10, 0), nullptr},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(lDays.GetWeekDay(c.day, c.time), c.expected);
  }
  EXPECT_EQ(At(2026, 3, 2).DayOfWeek(), kMonday);
}

}  // namespace
}  // namespace promoe
