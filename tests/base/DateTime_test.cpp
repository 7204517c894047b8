/*
 * Fixes the calendar, text and arithmetic rules of DateTime, whose value counts days from
 * 1899-12-30. Parts are encoded and decoded back to the millisecond, and impossible dates are
 * refused by TryEncode. Formatting and ISO parsing are compared through fixed text.
 */
#include "base/DateTime.h"

#include <gtest/gtest.h>

namespace promoe {
namespace {

TEST(DateTime, EncodeDecodeRoundTrip) {
  EXPECT_EQ(DateTime::EncodeDate(1899, 12, 30).Value(), 0);
  EXPECT_EQ(DateTime::EncodeDate(1900, 1, 1).Value(), 2);
  EXPECT_EQ(DateTime::EncodeDate(2026, 12, 12).Value(), 46368);
  const DateTime lValue = DateTime::Encode({2026, 12, 12, 18, 15, 0, 123});
  const DateTimeParts p = lValue.Decode();
  EXPECT_EQ(p.fYear, 2026);
  EXPECT_EQ(p.fMonth, 12);
  EXPECT_EQ(p.fDay, 12);
  EXPECT_EQ(p.fHour, 18);
  EXPECT_EQ(p.fMinute, 15);
  EXPECT_EQ(p.fSecond, 0);
  EXPECT_EQ(p.fMillisecond, 123);
  // 2026 is no leap year and 2028 is, so only the second date exists.
  EXPECT_FALSE(DateTime::TryEncode({2026, 2, 29}).has_value());
  EXPECT_TRUE(DateTime::TryEncode({2028, 2, 29}).has_value());
}

TEST(DateTime, FormatPatterns) {
  const DateTime lValue = DateTime::Encode({2026, 12, 12, 18, 15, 7, 23});
  struct Case {
    const char* pattern;
    const char* text;
  };
  // "mm" means minutes right after "hh" and months elsewhere, while "nn" means minutes in both
  // places. Quoted text is copied literally, and 23 ms is padded to "023".
  const Case kCases[] = {
      {"yyyy-mm-dd hh:mm:ss:zzz", "2026-12-12 18:15:07:023"},
      {"yyyymmdd", "20261212"},
      {"yyyymmddhhnnsszzz", "20261212181507023"},
      {"yyyy'-'mm'-'dd'T'hh':'nn':'ss'.'zzz", "2026-12-12T18:15:07.023"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.pattern);
    EXPECT_EQ(FormatDateTime(c.pattern, lValue), c.text);
  }
  EXPECT_EQ(FormatPlatformDateTime(lValue), "2026-12-12T18:15:07.023Z");
  EXPECT_EQ(FormatLocalDateTime(true, DateTime()), "1899-12-30T00:00:00.000");
}

TEST(DateTime, DayOfWeekAndSeconds) {
  EXPECT_EQ(DateTime::EncodeDate(2026, 12, 13).DayOfWeek(), 1);  // a Sunday
  // Day 46368 is 6624 whole weeks after day 0, so both are Saturdays; Sunday counts as 1.
  EXPECT_EQ(DateTime::EncodeDate(2026, 12, 12).DayOfWeek(), 7);
  const DateTime a = DateTime::Encode({2026, 12, 12, 10, 0, 0, 0});
  EXPECT_EQ(a.AddSeconds(1800).SecondsSince(a), 1800);
  // The extra half second does not round the difference up to 1801.
  EXPECT_EQ(a.AddSeconds(1800.5).SecondsSince(a), 1800);
}

TEST(DateTime, ParseIso8601) {
  struct Case {
    const char* text;
    bool ok;
    const char* local;
  };
  const Case kCases[] = {
      {"2026-12-12", true, "2026-12-12T00:00:00.000"},
      {"2026-12-12T08:30", true, "2026-12-12T08:30:00.000"},
      {"2026-12-12T08:30:15.5", true, "2026-12-12T08:30:15.500"},
      {"2026-13-12", false, ""},
      {"12/12/2026", false, ""},
      {"2026-12-12T08:30:15junk", false, ""},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.text);
    const auto lValue = ParseIso8601(c.text);
    // A mismatch ends the test here, so the dereference below happens only on a parsed value.
    ASSERT_EQ(lValue.has_value(), c.ok);
    if (c.ok) {
      EXPECT_EQ(FormatIso8601(*lValue), c.local);
    }
  }
}

}  // namespace
}  // namespace promoe
