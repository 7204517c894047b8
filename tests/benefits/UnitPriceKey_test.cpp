#include "benefits/UnitPriceKey.h"

#include <gtest/gtest.h>

namespace promoe {
namespace {

Currency C(const char* aText) { return *Currency::Parse(aText); }

TEST(UnitPriceKey, ThreeDecimalsWithoutPointPaddedToElevenCharacters) {
  struct Case {
    const char* netAmount;
    const char* quantity;
    const char* key;
  };
  const Case kCases[] = {
      {"12.5", "1", "00000012500"},
      {"0.333", "1", "00000000333"},
      {"10", "3", "00000003333"},      // 3.3333 -> 3.333
      {"2", "3", "00000000667"},       // 0.6667 -> 0.667
      {"0.0005", "1", "00000000001"},  // a half goes away from zero
      {"30", "4", "00000007500"},
      {"99999999.999", "1", "99999999999"},
      // From 100 000 000 the key keeps only its last 11 characters.
      {"123456789.5", "1", "23456789500"},
      {"5", "0", "00000000000"},
      // A return: negative quantity, negative price, the sign among the padding.
      {"10", "-4", "000000-2500"},
      {"0.0015", "-1", "000000000-2"},
      // Amounts whose thousandths overflow 64-bit arithmetic.
      {"900000000000000", "7", "28571428571"},
      {"-900000000000000", "0.0007", "14285714286"},
  };
  for (const Case& lCase : kCases) {
    SCOPED_TRACE(std::string(lCase.netAmount) + " / " + lCase.quantity);
    EXPECT_EQ(UnitPriceKey(C(lCase.netAmount), C(lCase.quantity)), lCase.key);
  }
}

TEST(UnitPriceKey, TextOrderIsPriceOrderBelowOneHundredMillion) {
  const char* kAscending[] = {"0.001", "0.01", "0.5", "0.999", "1", "9.99", "10", "99.5", "1000", "99999999.99"};
  for (size_t i = 1; i < std::size(kAscending); ++i) {
    SCOPED_TRACE(kAscending[i]);
    EXPECT_LT(UnitPriceKey(C(kAscending[i - 1]), C("1")), UnitPriceKey(C(kAscending[i]), C("1")));
  }
}

// Sorting by rank must give the order of the keys' texts, the sign among the padding included.
TEST(UnitPriceKey, RanksFollowTheTextOrderOfTheKeys) {
  const char* kTextOrder[] = {"-0000000001", "000000-2500", "000000000-2", "00000000000", "00000000001",
                              "00000000010", "00000002500", "09999999999", "1-000000000", "99999999999"};
  for (size_t i = 1; i < std::size(kTextOrder); ++i) {
    SCOPED_TRACE(kTextOrder[i]);
    ASSERT_LT(std::string_view(kTextOrder[i - 1]), std::string_view(kTextOrder[i]));
    EXPECT_LT(UnitPriceRank(kTextOrder[i - 1]), UnitPriceRank(kTextOrder[i]));
  }
}

}  // namespace
}  // namespace promoe
