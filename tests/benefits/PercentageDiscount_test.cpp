/*
 * Checks the percentage discounts: on the benefit lines, on the dearest units and on the cheapest
 * units. A test adds lines, sets the benefit, the promo count and possibly a usage limit, then
 * calls Apply and compares the discounts written per line with the totals kept by the manager.
 * Line order matters, because discounts are derived from running totals and limits are used up
 * from the first line on. Further tests cover price rounding, counting per product, and picking
 * the cheapest unit within groups of units.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "BenefitTestSupport.h"

namespace promoe::test {
namespace {

// Values are kept as text, so decimal prices such as 33.33 reach the scenario without passing
// through binary floating point.
struct LineSpec {
  const char* id;
  const char* code;
  const char* quantity;
  const char* unitPrice;
};

// Adds the lines in the given order, which becomes the document order that the running totals and
// the expected texts depend on.
void AddLines(BenefitScenario& aScenario, const std::vector<LineSpec>& aLines) {
  for (const LineSpec& lLine : aLines) aScenario.Line(lLine.id, lLine.code, lLine.quantity, lLine.unitPrice);
}

TEST(PercentageDiscount, WritesThePercentageOnTheLinesThatTakePart) {
  constexpr auto kPercentage = tkPromoBenefitType::DiscountPercentage;
  constexpr auto kMost = tkPromoBenefitType::DiscountPercentageOnMostExpensive;
  constexpr auto kLess = tkPromoBenefitType::DiscountPercentageOnLessExpensive;
  struct Case {
    const char* name;
    tkPromoBenefitType type;
    const char* percentage;
    const char* nrItems;
    int32_t promoCount;
    std::vector<LineSpec> lines;
    // Also the expected value of BenefitWithDiscount: in these cases Apply reports success exactly
    // when a discount was given.
    bool result;
    const char* discounts;  // "line:amount ..."
    const char* totalDiscount;
    const char* totalAmountBeforeDiscount;
  };
  // In the first case A gets 3.333 -> 3.33; both lines together make 6.666 -> 6.67, so B gets 6.67
  // - 3.33 = 3.34 and the total stays right. The item limit is nrItems x promoCount units, 1 x 2 =
  // 2 in the second case, so C gets nothing. With nrItems 0, plain percentage takes whole lines
  // and the promo count does not multiply the discount, while the dearest and cheapest variants
  // pick no unit and return false.
  const Case kCases[] = {
      // The discount given so far is always the rounded percentage of the amount seen so far.
      {"33.33 + 33.33 at 10 %",
       kPercentage,
       "10",
       "0",
       1,
       {{"A", "X", "1", "33.33"}, {"B", "X", "1", "33.33"}},
       true,
       "A:3.33 B:3.34",
       "6.67",
       "66.66"},
      {"one item per application, two applications",
       kPercentage,
       "10",
       "1",
       2,
       {{"A", "X", "1", "10"}, {"B", "X", "1", "10"}, {"C", "X", "1", "10"}},
       true,
       "A:1 B:1",
       "2",
       "20"},
      {"one item of a line of three", kPercentage, "10", "1", 1, {{"A", "X", "3", "10"}}, true, "A:1", "1", "10"},
      {"no item limit takes every line whole",
       kPercentage,
       "25",
       "0",
       3,
       {{"A", "X", "3", "10"}, {"B", "Y", "1", "4"}},
       true,
       "A:7.5 B:1",
       "8.5",
       "34"},
      {"dearest unit",
       kMost,
       "10",
       "1",
       1,
       {{"A", "X", "1", "5"}, {"B", "X", "1", "20"}, {"C", "X", "1", "10"}},
       true,
       "B:2",
       "2",
       "20"},
      {"two cheapest units",
       kLess,
       "10",
       "2",
       1,
       {{"A", "X", "1", "3"}, {"B", "X", "1", "1"}, {"C", "X", "1", "2"}},
       true,
       "B:0.1 C:0.2",
       "0.3",
       "3"},
      {"cheapest units of one line", kLess, "10", "2", 1, {{"A", "X", "3", "10"}}, true, "A:2", "2", "20"},
      {"dearest without an item count selects nothing",
       kMost,
       "10",
       "0",
       1,
       {{"A", "X", "1", "5"}},
       false,
       "",
       "0",
       "0"},
      {"cheapest without an item count selects nothing",
       kLess,
       "10",
       "0",
       1,
       {{"A", "X", "1", "5"}},
       false,
       "",
       "0",
       "0"},
      {"fully discounted line is never among the cheapest",
       kLess,
       "10",
       "1",
       1,
       {{"A", "X", "1", "0"}, {"B", "X", "1", "7"}},
       true,
       "B:0.7",
       "0.7",
       "7"},
  };
  for (const Case& lCase : kCases) {
    SCOPED_TRACE(lCase.name);
    BenefitScenario s;
    AddLines(s, lCase.lines);
    s.fBenefit.fType = lCase.type;
    s.fBenefit.fPercentage = Cur(lCase.percentage);
    s.fBenefit.fNrItems = Cur(lCase.nrItems);
    s.fPromoCount = lCase.promoCount;
    EXPECT_EQ(s.Apply(), lCase.result);
    EXPECT_EQ(s.AllDiscounts(), lCase.discounts);
    EXPECT_EQ(s.fManager->TotalDiscountAmount(), Cur(lCase.totalDiscount));
    // Counts only the units that were discounted: one unit of a line of three adds 10, not 30.
    EXPECT_EQ(s.fManager->TotalAmountBeforeDiscount(), Cur(lCase.totalAmountBeforeDiscount));
    EXPECT_EQ(s.fManager->BenefitWithDiscount(), lCase.result);
  }
}

// One unit of 10 gives a discount of 1, which is taken off the full line: 30 - 1 = 29. The amount
// before discount covers that one unit only, and the benefit use of 1 shows how much of the line
// was consumed.
TEST(PercentageDiscount, PartOfALineIsDiscountedOnTheWholeLineAndRecordedAsBenefitUse) {
  BenefitScenario s;
  s.Line("A", "X", "3", "10");
  s.fBenefit.fPercentage = Cur("10");
  s.fBenefit.fNrItems = Cur("1");
  ASSERT_TRUE(s.Apply());
  const kPromoDocumentLine& lLine = *s.fDocument.fLines.GetLineById("A");
  ASSERT_EQ(lLine.fDiscounts.size(), 1u);
  EXPECT_EQ(lLine.fDiscounts[0]->fAmountBeforeDiscount, Cur("10"));
  EXPECT_EQ(lLine.fNetAmount, Cur("29"));
  EXPECT_EQ(s.BenefitUse("A"), Cur("1"));
}

// With no limit there is nothing to count against, so the cumulative data must stay empty instead
// of holding a zero entry.
TEST(PercentageDiscount, NoBenefitUseIsRecordedWithoutAnItemLimit) {
  BenefitScenario s;
  s.Line("A", "X", "3", "10");
  s.fBenefit.fPercentage = Cur("10");
  ASSERT_TRUE(s.Apply());
  EXPECT_EQ(s.Discounts("A"), "3");
  EXPECT_TRUE(s.fDocument.fLines.GetLineById("A")->fBenefitCumulativeData.empty());
}

TEST(PercentageDiscount, RoundsThePriceAfterDiscountOntoTheBenefitGrid) {
  struct Case {
    const char* name;
    tkRoundingType type;
    const char* unitPrice;
    const char* discount;
  };
  // It is the price after discount that lands on the grid, and the discount is what remains. 9.99
  // less 10 % is 8.991: nearest gives 9.00 and a discount of 0.99, floor gives 8.95 and 1.04.
  // Under ceil a price of 9 becomes 9.05, so the discount is 10 - 9.05 = 0.95.
  const Case kCases[] = {
      {"8.991 to the nearest 0.05", tkRoundingType::RoundNearest, "9.99", "0.99"},
      {"8.991 down to 8.95", tkRoundingType::RoundFloor, "9.99", "1.04"},
      {"9 on the grid still moves up under ceil", tkRoundingType::RoundCeil, "10", "0.95"},
  };
  for (const Case& lCase : kCases) {
    SCOPED_TRACE(lCase.name);
    BenefitScenario s;
    s.Line("A", "X", "1", lCase.unitPrice);
    s.fBenefit.fPercentage = Cur("10");
    s.fBenefit.fApplyRounding = true;
    s.fBenefit.fRoundingType = lCase.type;
    s.fBenefit.fRoundingValue = Cur("0.05");
    s.fBenefit.fRoundingUseIntermediateValue = true;
    EXPECT_TRUE(s.Apply());
    EXPECT_EQ(s.Discounts("A"), lCase.discount);
  }
}

TEST(PercentageDiscount, CountsItemsPerProductWhenGroupedByTriggerProduct) {
  struct Case {
    const char* name;
    tkPromoBenefitType type;
    std::map<std::string, int32_t> counts;
    const char* discounts;
  };
  // The limit is nrItems x the count of that product, here 1 x 1 unit of X and 1 x 2 units of Y.
  // X1 therefore gets 10 % of one unit, 1, although it holds two. In the second case X is not in
  // the map and gets nothing, and the dearest Y unit is the 30 of Y2.
  const Case kCases[] = {
      // X: one item (of two units); Y: two items over two lines; Z is not a trigger product.
      {"benefit lines", tkPromoBenefitType::DiscountPercentage, {{"X", 1}, {"Y", 2}}, "X1:1 Y1:2 Y2:3"},
      {"dearest unit of each product", tkPromoBenefitType::DiscountPercentageOnMostExpensive, {{"Y", 1}}, "Y2:3"},
  };
  for (const Case& lCase : kCases) {
    SCOPED_TRACE(lCase.name);
    BenefitScenario s;
    AddLines(s, {{"X1", "X", "2", "10"}, {"Y1", "Y", "1", "20"}, {"Y2", "Y", "1", "30"}, {"Z", "Z", "1", "40"}});
    s.fBenefit.fType = lCase.type;
    s.fBenefit.fTarget = tkPromoBenefitTarget::Triggers;
    s.fBenefit.fGroupByTriggerLinesProduct = true;
    s.fBenefit.fPercentage = Cur("10");
    s.fBenefit.fNrItems = Cur("1");
    // Keyed by product code, not by line id, which is why Y1 and Y2 share one count.
    s.fPromoCountByProduct = lCase.counts;
    EXPECT_TRUE(s.Apply());
    EXPECT_EQ(s.AllDiscounts(), lCase.discounts);
    EXPECT_TRUE(Contains(s.Trace(), BenefitScenario::Step("Cycle fPromoCountByProduct")));
  }
}

TEST(PercentageDiscount, UsageLimitsCapTheDiscountAndAreWrittenBackByARealRunOnly) {
  struct Case {
    const char* name;
    bool simulate;
    bool limitDiscount;
    bool limitAmountBeforeDiscount;
    const char* discounts;  // written or simulated
    const char* remainingDiscount;
    const char* remainingAmountBeforeDiscount;
  };
  // Lines of 30 and 20 at 10 %; limits: 2 of discount, 25 of amount before discount.
  const Case kCases[] = {
      {"discount capped, then nothing left", false, true, false, "A:2", "0", "25"},
      {"amount before discount: A counts with 25, B with nothing", false, false, true, "A:2.5", "2", "0"},
      {"both", false, true, true, "A:2", "0", "0"},
      {"simulation caps alike but leaves the limit", true, true, false, "A:2", "2", "25"},
  };
  for (const Case& lCase : kCases) {
    SCOPED_TRACE(lCase.name);
    BenefitScenario s;
    s.Line("A", "X", "1", "30");
    s.Line("B", "X", "1", "20");
    s.fBenefit.fPercentage = Cur("10");
    tZR_PromoUsageLimit lLimit;
    lLimit.fApplyLimitDiscountAmount = lCase.limitDiscount;
    lLimit.fRemainingDiscountAmount = Cur("2");
    lLimit.fApplyLimitAmountBeforeDiscount = lCase.limitAmountBeforeDiscount;
    lLimit.fRemainingAmountBeforeDiscount = Cur("25");
    s.fUsageLimit = lLimit;
    EXPECT_TRUE(s.Apply(lCase.simulate));
    // A simulation keeps its discounts apart from the document, so they are read through another
    // helper.
    EXPECT_EQ(lCase.simulate ? s.SimulatedDiscounts() : s.AllDiscounts(), lCase.discounts);
    // Read from the scenario's limit, which Apply updates; the local lLimit is just the starting
    // value.
    EXPECT_EQ(s.fUsageLimit->fRemainingDiscountAmount, Cur(lCase.remainingDiscount));
    EXPECT_EQ(s.fUsageLimit->fRemainingAmountBeforeDiscount, Cur(lCase.remainingAmountBeforeDiscount));
  }
}

// Here the limit runs out in the middle of the second line: A uses 10 of the 15, so B is
// discounted in part and not skipped.
TEST(PercentageDiscount, RemainingAmountBeforeDiscountCapsTheLineAmount) {
  BenefitScenario s;
  s.Line("A", "X", "1", "10");
  s.Line("B", "X", "1", "10");
  s.fBenefit.fPercentage = Cur("10");
  tZR_PromoUsageLimit lLimit;
  lLimit.fApplyLimitAmountBeforeDiscount = true;
  lLimit.fRemainingAmountBeforeDiscount = Cur("15");
  s.fUsageLimit = lLimit;
  ASSERT_TRUE(s.Apply());
  // B counts with the 5 that is left: the total is 10 % of 15.
  EXPECT_EQ(s.AllDiscounts(), "A:1 B:0.5");
  EXPECT_EQ(s.fDocument.fLines.GetLineById("B")->fDiscounts[0]->fAmountBeforeDiscount, Cur("5"));
  EXPECT_EQ(s.fManager->TotalAmountBeforeDiscount(), Cur("15"));
  EXPECT_EQ(s.fUsageLimit->fRemainingAmountBeforeDiscount, Currency());
}

// A price that the grid moves up gives a negative discount: nothing is written, and it neither widens
// the remaining usage-limit discount nor lowers the total reported for the lines that were discounted.
TEST(PercentageDiscount, APriceRoundedUpGivesNothingAndChangesNoTotal) {
  BenefitScenario s;
  s.Line("A", "X", "1", "0.04");  // 0.036 goes up to 0.05
  s.Line("B", "X", "1", "30");    // 27 goes up to 27.05
  s.fBenefit.fPercentage = Cur("10");
  s.fBenefit.fApplyRounding = true;
  s.fBenefit.fRoundingType = tkRoundingType::RoundCeil;
  s.fBenefit.fRoundingValue = Cur("0.05");
  s.fBenefit.fRoundingUseIntermediateValue = true;
  tZR_PromoUsageLimit lLimit;
  lLimit.fApplyLimitDiscountAmount = true;
  // High enough not to cap B's 2.95, so the remainder shows precisely what was charged against the
  // limit.
  lLimit.fRemainingDiscountAmount = Cur("3");
  s.fUsageLimit = lLimit;
  ASSERT_TRUE(s.Apply());
  // A would get 0.04 - 0.05 = -0.01 and is left out. If that value were counted, the total would
  // be 2.94 and the remaining limit 3 - 2.94 = 0.06.
  EXPECT_EQ(s.AllDiscounts(), "B:2.95");
  EXPECT_EQ(s.fManager->TotalDiscountAmount(), Cur("2.95"));
  EXPECT_EQ(s.fUsageLimit->fRemainingDiscountAmount, Cur("0.05"));
}

TEST(PercentageDiscount, CheapestProductGroupingDiscountsTheMarkedUnits) {
  struct Case {
    const char* name;
    std::vector<LineSpec> lines;
    const char* discounts;
    const char* quantitiesToInvolve;  // per line in document order
    const char* benefitUses;
  };
  // Groups of three units from the dearest down; in each of the first two groups (two applications)
  // the cheapest unit is discounted by 50 %.
  const Case kCases[] = {
      {"six single units",
       {{"A", "X", "1", "10"},
        {"B", "X", "1", "9"},
        {"C", "X", "1", "8"},
        {"D", "X", "1", "7"},
        {"E", "X", "1", "6"},
        {"F", "X", "1", "5"}},
       "C:4 F:2.5",
       "0,0,1,0,0,1",
       "0,0,1,0,0,1"},
      // Group 0 is three units of A, group 1 one unit of A and both of B. The quantity used written
      // with the discount is min(line quantity, items still to involve), so A records 2.
      {"a line split over two groups", {{"A", "X", "4", "10"}, {"B", "X", "2", "5"}}, "A:5 B:2.5", "1,1", "2,1"},
      {"an incomplete last group is still marked",
       {{"A", "X", "1", "10"}, {"B", "X", "1", "9"}, {"C", "X", "1", "8"}, {"D", "X", "1", "7"}},
       "C:4 D:3.5",
       "0,0,1,1",
       "0,0,1,1"},
  };
  for (const Case& lCase : kCases) {
    SCOPED_TRACE(lCase.name);
    BenefitScenario s;
    AddLines(s, lCase.lines);
    s.fBenefit.fType = tkPromoBenefitType::DiscountPercentageOnLessExpensive;
    s.fBenefit.fApplyBestProductsGroupingForCustomer = true;
    s.fBenefit.fPercentage = Cur("50");
    s.fBenefit.fNrItems = Cur("1");
    s.fPromoCount = 2;
    // The group size in units; the promo count above it says how many groups receive a discount.
    s.fGroupBy = Cur("3");
    EXPECT_TRUE(s.Apply());
    EXPECT_EQ(s.AllDiscounts(), lCase.discounts);
    std::string lQuantities;
    std::string lUses;
    // Collects two different figures per line: the units marked for the discount, and the benefit
    // use recorded with it. They can differ, as for A in the split case with 1 and 2.
    for (const kPromoDocumentLine* lLine : s.fDocument.fLines) {
      lQuantities += (lQuantities.empty() ? "" : ",") + lLine->fQuantityToInvolve.ToString();
      lUses += (lUses.empty() ? "" : ",") + s.BenefitUse(lLine->fId).ToString();
    }
    EXPECT_EQ(lQuantities, lCase.quantitiesToInvolve);
    EXPECT_EQ(lUses, lCase.benefitUses);
    const auto lTrace = s.Trace();
    // The list is sorted by rising price and walked from its end, which is what makes the groups
    // start with the dearest units.
    EXPECT_TRUE(Contains(lTrace, BenefitScenario::Step("[GetMostLessExpensiveLines] lList ordered in asc price")));
    EXPECT_TRUE(Contains(
        lTrace, BenefitScenario::Step("[GetMostLessExpensiveLines] Cycle on [" + std::to_string(lCase.lines.size()) +
                                      "] lines. Start from last line (most expensive)")));
    EXPECT_TRUE(Contains(lTrace, BenefitScenario::Step("[GetMostLessExpensiveLines] For aCount [2] groups we have to "
                                                       "discount aNrProductDiscountedInEachGroup [1] products ")));
  }
}

// Counterpart to the first grouping case above: fGroupBy is still 3, but without the flag it has
// no effect. The 1 x 2 units are picked over the whole document, so E (6 -> 3) and F (5 -> 2.5)
// are discounted instead of C and F.
TEST(PercentageDiscount, WithoutGroupingTheCheapestUnitsAreTakenWhole) {
  // The same six units without the grouping flag: the two cheapest units.
  BenefitScenario s;
  AddLines(s, {{"A", "X", "1", "10"},
               {"B", "X", "1", "9"},
               {"C", "X", "1", "8"},
               {"D", "X", "1", "7"},
               {"E", "X", "1", "6"},
               {"F", "X", "1", "5"}});
  s.fBenefit.fType = tkPromoBenefitType::DiscountPercentageOnLessExpensive;
  s.fBenefit.fPercentage = Cur("50");
  s.fBenefit.fNrItems = Cur("1");
  s.fPromoCount = 2;
  s.fGroupBy = Cur("3");
  EXPECT_TRUE(s.Apply());
  EXPECT_EQ(s.AllDiscounts(), "E:3 F:2.5");
}

}  // namespace
}  // namespace promoe::test
