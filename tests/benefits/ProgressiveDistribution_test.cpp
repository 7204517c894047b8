#include "benefits/ProgressiveDistribution.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace promoe {
namespace {

Currency C(const char* aText) { return *Currency::Parse(aText); }

// Distributes over the amounts, the last one final, and answers the shares comma-separated.
std::string Shares(ProgressiveDistribution& aDistribution, const std::vector<const char*>& aAmounts) {
  std::string lText;
  for (size_t i = 0; i < aAmounts.size(); ++i)
    lText += (i ? "," : "") + aDistribution.Next(C(aAmounts[i]), i + 1 == aAmounts.size()).ToString();
  return lText;
}

TEST(ProgressiveDistribution, SpreadsInProportionAndTheFinalLineTakesTheRest) {
  struct Case {
    const char* name;
    const char* discount;
    std::vector<const char*> amounts;
    tkRatioPrecision precision;
    const char* ratio;
    const char* shares;
  };
  const Case kCases[] = {
      {"ratio to four decimals", "5", {"20", "10"}, tkRatioPrecision::FourDecimals, "0.1667", "3.33,1.67"},
      {"ratio as double", "5", {"20", "10"}, tkRatioPrecision::Double, "0.166666666666667", "3.33,1.67"},
      {"three lines", "10", {"15", "10", "5"}, tkRatioPrecision::Double, "0.333333333333333", "5,3.33,1.67"},
      // A ratio of 50 / 30 would give the first line 33.33 of its 20 and the last line -3.33.
      {"discount above the total gives each line its amount",
       "50",
       {"20", "10"},
       tkRatioPrecision::FourDecimals,
       "1",
       "20,10"},
      // 299.99 x 0.1667 = 50.008: the rounded ratio would give the first line more than the whole
      // discount; it gets what there is and the last line nothing.
      {"rounded ratio never overshoots", "50", {"299.99", "0.01"}, tkRatioPrecision::FourDecimals, "0.1667", "50,0"},
      {"one line takes everything", "7.77", {"30"}, tkRatioPrecision::FourDecimals, "0.259", "7.77"},
  };
  for (const Case& lCase : kCases) {
    SCOPED_TRACE(lCase.name);
    Currency lTotal;
    for (const char* lAmount : lCase.amounts) lTotal += C(lAmount);
    ProgressiveDistribution lDistribution(C(lCase.discount), lTotal, lCase.precision);
    EXPECT_EQ(lDistribution.RatioText(), lCase.ratio);
    EXPECT_EQ(Shares(lDistribution, lCase.amounts), lCase.shares);
    EXPECT_EQ(lDistribution.Given(), std::min(C(lCase.discount), lTotal));
  }
}

TEST(ProgressiveDistribution, NothingToDistributeOverAZeroTotal) {
  ProgressiveDistribution lDistribution(C("5"), Currency(), tkRatioPrecision::Double);
  EXPECT_TRUE(lDistribution.IsEmpty());
}

// Every distribution adds up exactly to min(D, T), with no share below 0, whatever the amounts.
TEST(ProgressiveDistribution, EverySplitAddsUpExactly) {
  uint64_t lSeed = 12345;
  auto lNext = [&lSeed](uint64_t aBound) {
    lSeed = lSeed * 6364136223846793005ULL + 1442695040888963407ULL;
    return (lSeed >> 33) % aBound;
  };
  for (int lRun = 0; lRun < 2000; ++lRun) {
    std::vector<Currency> lAmounts(1 + lNext(8));
    Currency lTotal;
    for (Currency& lAmount : lAmounts) {
      lAmount = Currency::FromUnits(static_cast<int64_t>(1 + lNext(5'000'000)) * 100);  // whole cents up to 50 000
      lTotal += lAmount;
    }
    const Currency lDiscount = Currency::FromUnits(static_cast<int64_t>(lNext(6'000'000)) * 100);
    const auto lPrecision = lRun % 2 ? tkRatioPrecision::Double : tkRatioPrecision::FourDecimals;
    SCOPED_TRACE("run " + std::to_string(lRun) + " discount " + lDiscount.ToString() + " total " + lTotal.ToString());
    ProgressiveDistribution lDistribution(lDiscount, lTotal, lPrecision);
    Currency lSum;
    for (size_t i = 0; i < lAmounts.size(); ++i) {
      const Currency lShare = lDistribution.Next(lAmounts[i], i + 1 == lAmounts.size());
      ASSERT_GE(lShare, Currency());
      lSum += lShare;
    }
    ASSERT_EQ(lSum, std::min(lDiscount, lTotal));
  }
}

}  // namespace
}  // namespace promoe
