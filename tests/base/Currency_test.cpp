/*
 * Pins down how Currency turns numbers and text into whole units of 1/10000 and back. Two
 * roundings must stay apart: results of formulas round ties to the even unit, while RoundToCents
 * rounds halves away from zero. Text that cannot be read gives no value, whereas arithmetic out of
 * range throws.
 */
#include "base/Currency.h"

#include <gtest/gtest.h>

namespace promoe {
namespace {

TEST(Currency, FormulaRoundsOnceTiesToEven) {
  struct Case {
    long double value;
    int64_t units;
  };
  // 9.99 x 10 / 100 = 0.999 is 9990 units. The ties show the rule: half a unit goes to 0, one and
  // a half go to 2.
  const Case kCases[] = {
      {9.99L * 10 / 100, 9990}, {1.0L / 3, 3333}, {0.00005L, 0},      {0.00015L, 2},
      {-0.00015L, -2},          {2.0L / 3, 6667}, {-1.0L / 3, -3333}, {123456.78905L, 1234567890},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(static_cast<double>(c.value));
    EXPECT_EQ(Currency::FromFormula(c.value).Units(), c.units);
  }
}

TEST(Currency, RoundToCentsHalvesAwayFromZero) {
  struct Case {
    const char* in;
    const char* out;
  };
  // 0.125 lies halfway between two cents and goes to 0.13, -0.125 to -0.13; ties to even would
  // give 0.12.
  const Case kCases[] = {{"0.125", "0.13"},    {"-0.125", "-0.13"}, {"0.1249", "0.12"},
                         {"-0.1249", "-0.12"}, {"7", "7"},          {"0.0050", "0.01"}};
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.in);
    EXPECT_EQ(RoundToCents(*Currency::Parse(c.in)).ToString(), c.out);
  }
}

TEST(Currency, ParseAndShortestText) {
  struct Case {
    const char* in;
    std::optional<int64_t> units;
    const char* text;
  };
  const Case kCases[] = {
      {"12", 120000, "12"},      {"-0.5", -5000, "-0.5"},   {"3.14159", 31416, "3.1416"},
      {"0.00005", 0, "0"},       {"0.00015", 2, "0.0002"},  {"0.000051", 1, "0.0001"},
      {"+1.", 10000, "1"},       {".25", 2500, "0.25"},     {"", std::nullopt, ""},
      {"1,5", std::nullopt, ""}, {"abc", std::nullopt, ""}, {"99999999999999999999", std::nullopt, ""},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.in);
    const auto lValue = Currency::Parse(c.in);
    ASSERT_EQ(lValue.has_value(), c.units.has_value());
    // Both sides are empty here, so there is nothing to dereference.
    if (!lValue) continue;
    EXPECT_EQ(lValue->Units(), *c.units);
    EXPECT_EQ(lValue->ToString(), c.text);
  }
}

TEST(Currency, TextOfUnitsDropsTrailingZerosAndKeepsTheSign) {
  struct Case {
    int64_t units;
    const char* text;
  };
  const Case kCases[] = {
      {0, "0"},
      {90000, "9"},
      {100000, "10"},
      {11000, "1.1"},
      {10, "0.001"},
      {-99990, "-9.999"},
      {-1, "-0.0001"},
      {123456789, "12345.6789"},
      {INT64_MAX, "922337203685477.5807"},
      {INT64_MIN, "-922337203685477.5808"},
  };
  // INT64_MIN is the hard case: its magnitude does not fit in an int64_t.
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.units);
    EXPECT_EQ(Currency::FromUnits(c.units).ToString(), c.text);
  }
}

TEST(Currency, OverflowThrowsInsteadOfWrapping) {
  const Currency lMax = Currency::FromUnits(INT64_MAX);
  EXPECT_THROW(lMax + Currency::FromUnits(1), std::overflow_error);
  EXPECT_THROW(Currency::FromUnits(INT64_MIN) - Currency::FromUnits(1), std::overflow_error);
  EXPECT_THROW(Currency::FromFormula(1e30L), std::overflow_error);
  // It fits in an int64_t as a plain integer, but not once multiplied by 10000 units.
  EXPECT_THROW(Currency::FromInt(INT64_MAX / 100), std::overflow_error);
}

}  // namespace
}  // namespace promoe
