/*
 * Tests the conversion between UTC calendar fields and seconds since 1970, in both directions and
 * with fields that must carry.
 */
#include "base/LocalTime.h"

#include <gtest/gtest.h>

#include <string>

namespace promoe {
namespace {

// Takes the month from 1 and the full year, which std::tm stores from 0 and from 1900. Nothing is
// range-checked, and the carry test relies on that.
std::tm Utc(int aYear, int aMonth, int aDay, int aHour, int aMinute, int aSecond) {
  std::tm lTime{};
  lTime.tm_year = aYear - 1900;
  lTime.tm_mon = aMonth - 1;
  lTime.tm_mday = aDay;
  lTime.tm_hour = aHour;
  lTime.tm_min = aMinute;
  lTime.tm_sec = aSecond;
  return lTime;
}

TEST(LocalTimeTest, UtcCalendarMathBothWays) {
  struct Case {
    std::tm fTime;
    std::time_t fSeconds;
  };
  // Times before 1970 are negative: 1899-12-30 lies 25569 days earlier, and -1 is a real second
  // here, not an error mark.
  const Case kCases[] = {
      {Utc(1970, 1, 1, 0, 0, 0), 0},
      {Utc(1969, 12, 31, 23, 59, 59), -1},
      {Utc(2000, 2, 29, 12, 0, 0), 951825600},
      {Utc(2100, 3, 1, 0, 0, 0), 4107542400},  // 2100 is no leap year
      {Utc(1899, 12, 30, 0, 0, 0), -2209161600},
      {Utc(2026, 12, 12, 18, 15, 0), 1797099300},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(std::to_string(c.fSeconds));
    EXPECT_EQ(UtcSecondsOf(c.fTime), c.fSeconds);
    const std::tm lBack = UtcTimeOf(c.fSeconds);
    EXPECT_EQ(lBack.tm_year, c.fTime.tm_year);
    EXPECT_EQ(lBack.tm_mon, c.fTime.tm_mon);
    EXPECT_EQ(lBack.tm_mday, c.fTime.tm_mday);
    EXPECT_EQ(lBack.tm_hour * 3600 + lBack.tm_min * 60 + lBack.tm_sec,
              c.fTime.tm_hour * 3600 + c.fTime.tm_min * 60 + c.fTime.tm_sec);
  }
}

TEST(LocalTimeTest, FieldsOutOfRangeCarryAsMktimeDoes) {
  EXPECT_EQ(UtcSecondsOf(Utc(2025, 13, 1, 0, 0, 0)), UtcSecondsOf(Utc(2026, 1, 1, 0, 0, 0)));
  EXPECT_EQ(UtcSecondsOf(Utc(2026, 0, 1, 0, 0, 0)), UtcSecondsOf(Utc(2025, 12, 1, 0, 0, 0)));
  // Day 0 of March is the last day of February, and its hour 24 is midnight on March 1.
  EXPECT_EQ(UtcSecondsOf(Utc(2026, 3, 0, 24, 0, 0)), UtcSecondsOf(Utc(2026, 3, 1, 0, 0, 0)));
}

}  // namespace
}  // namespace promoe
