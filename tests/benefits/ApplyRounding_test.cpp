#include "benefits/ApplyRounding.h"

#include <gtest/gtest.h>

#include <string>

namespace promoe {
namespace {

Currency C(const char* aText) { return *Currency::Parse(aText); }

TEST(ApplyRounding, MovesPricesOntoTheGrid) {
  constexpr auto kCeil = tkRoundingType::RoundCeil;
  constexpr auto kFloor = tkRoundingType::RoundFloor;
  constexpr auto kNearest = tkRoundingType::RoundNearest;
  struct Case {
    const char* roundingValue;
    bool intermediate;
    tkRoundingType type;
    const char* value;
    const char* expected;
  };
  const Case kCases[] = {
      // 0.05 with intermediate values: grid .00/.05 within each 0.1.
      {"0.05", true, kFloor, "1.23", "1.2"},
      {"0.05", true, kCeil, "1.23", "1.25"},
      {"0.05", true, kNearest, "1.23", "1.25"},
      {"0.05", true, kFloor, "1.20", "1.2"},
      {"0.05", true, kCeil, "1.20", "1.25"},  // already on the grid: ceil still moves up
      {"0.05", true, kNearest, "1.20", "1.2"},
      {"0.05", true, kCeil, "1.25", "1.3"},
      {"0.05", true, kNearest, "1.22", "1.2"},
      // An exact half goes to the lower point.
      {"0.10", true, kNearest, "7.35", "7.3"},
      {"0.10", true, kNearest, "7.36", "7.4"},
      // Steps .3/.6/.9: above the last step nearest goes to the next unit.
      {"0.30", true, kNearest, "7.91", "8"},
      {"0.30", true, kNearest, "7.74", "7.6"},
      {"0.30", true, kNearest, "7.76", "7.9"},
      {"0.30", true, kFloor, "7.91", "7.9"},
      {"0.30", true, kCeil, "7.61", "7.9"},
      // Without intermediate values the result ends with the rounding value's digits.
      {"0.99", false, kFloor, "12.30", "11.99"},
      {"0.99", false, kCeil, "12.30", "12.99"},
      {"0.99", false, kNearest, "12.30", "11.99"},
      {"0.99", false, kFloor, "12.99", "12.99"},
      {"0.99", false, kCeil, "12.99", "13.99"},  // fraction reached the step
      {"0.99", false, kNearest, "12.99", "13.99"},
      {"0.05", false, kFloor, "1.23", "1.15"},
      {"0.05", false, kCeil, "1.23", "1.25"},
      {"0.05", false, kNearest, "1.23", "1.25"},
      {"0.05", false, kNearest, "1.22", "1.15"},  // below half the step: one whole unit lower
      {"0.05", false, kFloor, "1.26", "1.25"},
      {"0.05", false, kCeil, "1.26", "1.35"},
      {"0.05", false, kNearest, "1.26", "1.35"},
      // Rounding values above one: the unit is 10.
      {"5", true, kNearest, "12.30", "10"},
      {"5", true, kCeil, "12.30", "15"},
      {"5", false, kFloor, "23", "15"},
      {"5", false, kCeil, "23", "25"},
      // A power of ten without intermediate values rounds to whole steps, as with them.
      {"0.10", false, kFloor, "1.23", "1.2"},
      {"0.10", false, kCeil, "1.23", "1.3"},
      {"0.10", false, kNearest, "1.26", "1.3"},
      {"0.10", false, kCeil, "1.20", "1.3"},
      {"1", false, kCeil, "12.30", "13"},
      {"1", false, kFloor, "12.30", "12"},
      {"1", false, kNearest, "12.50", "12"},
      // No grid: the value stays.
      {"0", true, kNearest, "12.34", "12.34"},
      {"-0.05", false, kCeil, "12.34", "12.34"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(std::string(c.roundingValue) + (c.intermediate ? " intermediate " : " plain ") +
                 std::string(EnumName(c.type)) + " " + c.value);
    EXPECT_EQ(ApplyRounding(c.type, c.intermediate, C(c.roundingValue), C(c.value)), C(c.expected));
  }
}

}  // namespace
}  // namespace promoe
