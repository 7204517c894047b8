/*
 * Checks the small formula language that derives one date from another: operators separated by
 * semicolons are applied from left to right to a start date. The three tests separate the
 * outcomes: a date, a false return that leaves the result alone, and an exception for bad
 * arguments or impossible values.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "catalogue/kPromoLoader.h"

namespace promoe {
namespace {

DateTime At(int aYear, int aMonth, int aDay, int aHour = 0, int aMinute = 0, int aSecond = 0, int aMs = 0) {
  return DateTime::Encode({aYear, aMonth, aDay, aHour, aMinute, aSecond, aMs});
}

const DateTime kThursday = At(2026, 5, 14, 10, 30);  // 2026-05-14 10:30, a Thursday

TEST(kPromoLoaderDateFormulaTest, FormulasGiveTheirDates) {
  struct Case {
    const char* formula;
    DateTime start;
    DateTime expected;
  };
  // In "ms;d-1", 14 May goes to 1 May and then to 30 April, with the time of day kept. A day that
  // the target month lacks is cut to its last day: 31 January with m+1 gives 28 February. Weeks
  // run from Monday to Sunday, so j1 on Sunday 17 May goes back to 11 May.
  const Case kCases[] = {
      {"ms;d-1", kThursday, At(2026, 4, 30, 10, 30)},
      {"j1;h0;n0;s0;z0", kThursday, At(2026, 5, 11)},
      {"D0", kThursday, kThursday},
      {"", kThursday, kThursday},
      {"ds", At(2026, 2, 17, 10, 30), At(2026, 2, 1, 10, 30)},
      {"de", At(2024, 2, 10), At(2024, 2, 29)},
      {"d31", At(2026, 4, 10, 8), At(2026, 4, 30, 8)},
      {"d+20", kThursday, At(2026, 6, 3, 10, 30)},
      {"m+1", At(2026, 1, 31, 7), At(2026, 2, 28, 7)},
      {"m-5", kThursday, At(2025, 12, 14, 10, 30)},
      {"m2", At(2026, 3, 31), At(2026, 2, 28)},
      {"me", kThursday, At(2026, 5, 31, 10, 30)},
      {"ms;m+1", kThursday, At(2026, 6, 1, 10, 30)},
      {"y-2", At(2024, 2, 29, 12), At(2022, 2, 28, 12)},
      {"y2025", At(2024, 2, 29), At(2025, 2, 28)},
      {"h+20", kThursday, At(2026, 5, 15, 6, 30)},
      {"h7", kThursday, At(2026, 5, 14, 7, 30)},
      {"n-45", kThursday, At(2026, 5, 14, 9, 45)},
      {"s+30;n59", kThursday, At(2026, 5, 14, 10, 59, 30)},
      {"z+1500", kThursday, At(2026, 5, 14, 10, 30, 1, 500)},
      {"z-1", At(2026, 1, 1), At(2025, 12, 31, 23, 59, 59, 999)},
      {"jc", kThursday, kThursday},
      {"J7", kThursday, At(2026, 5, 17, 10, 30)},
      {"jc;j1", At(2026, 5, 17, 9), At(2026, 5, 11, 9)},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.formula);
    DateTime lResult;
    ASSERT_TRUE(kPromoLoader::CalcDate(c.start, c.formula, lResult));
    EXPECT_EQ(FormatIso8601(lResult), FormatIso8601(c.expected));
  }
}

TEST(kPromoLoaderDateFormulaTest, AFailedOperatorLeavesTheResultUnset) {
  const DateTime kUntouched = At(2000, 1, 1);
  // In "h+2;x1" the first operator is valid, so a partly computed date must not leak out. An empty
  // part beside a semicolon fails, although a wholly empty formula is accepted.
  for (const char* lFormula : {"h+2;x1", "j+1", "d1;", ";d1", "q"}) {
    SCOPED_TRACE(lFormula);
    DateTime lResult = kUntouched;
    EXPECT_FALSE(kPromoLoader::CalcDate(kThursday, lFormula, lResult));
    EXPECT_EQ(lResult, kUntouched);
  }
}

TEST(kPromoLoaderDateFormulaTest, NonNumericArgumentsAndImpossibleValuesThrow) {
  // D0 alone returns the start date, but d0 followed by another operator is taken as an impossible
  // day and throws.
  for (const char* lFormula : {"dx", "h+two", "h25", "m13", "d0;ms", "js"}) {
    SCOPED_TRACE(lFormula);
    DateTime lResult;
    EXPECT_THROW(kPromoLoader::CalcDate(kThursday, lFormula, lResult), std::invalid_argument);
  }
}

}  // namespace
}  // namespace promoe
