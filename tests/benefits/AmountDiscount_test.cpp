/*
 * Checks how a fixed sum of money becomes discounts on the lines of a basket, for the four benefit
 * types that take an amount. Table rows fill new scenarios, Apply runs the benefit manager on the
 * scenario's document, and the resulting discounts are compared as text such as "A:3.33 B:1.67".
 * Lines, benefit fields, promotion counts and usage limits have to be set before Apply, which
 * reads them from the scenario. Totals are then read from the manager that Apply leaves behind,
 * and what remains of a limit from the scenario's own copy.
 */
#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "BenefitTestSupport.h"

namespace promoe::test {
namespace {

constexpr auto kAmount = tkPromoBenefitType::DiscountAmount;
constexpr auto kEachLine = tkPromoBenefitType::DiscountAmountOnEachLine;
// This type and the next pick units by price and need an item count: with fNrItems 0 Apply returns
// false, while the two types above read 0 as no limit.
constexpr auto kMost = tkPromoBenefitType::DiscountAmountOnMostExpensive;
constexpr auto kLess = tkPromoBenefitType::DiscountAmountOnLessExpensive;

// Quantities and prices are text for Cur, which dereferences the parse result unchecked, so the
// text has to be a valid number. The unnamed namespace keeps this type apart from the LineSpec
// with a fourth field in the FixedUnitPrice tests.
struct LineSpec {
  const char* id;
  const char* quantity;
  const char* unitPrice;
};

// Gives the lines the product code "X", which is also the key used in fPromoCountByProduct below.
// The order of aLines becomes the document order and so the order of the expected texts.
void AddLines(BenefitScenario& aScenario, const std::vector<LineSpec>& aLines) {
  for (const LineSpec& lLine : aLines) aScenario.Line(lLine.id, "X", lLine.quantity, lLine.unitPrice);
}

// Adds up what really stands on the lines, as a cross-check on TotalDiscountAmount: shares are
// rounded one by one, yet 3.33 + 1.67 has to give 5 again. Without discounts the sum is zero,
// which the rows with a false result rely on.
Currency SumOfDiscounts(const kPromoDocument& aDocument) {
  Currency lSum;
  for (const kPromoDocumentLine* lLine : aDocument.fLines)
    for (const auto& lDiscount : lLine->fDiscounts) lSum += lDiscount->fAmount;
  return lSum;
}

// In a proportional split a line gets its share by value and the last one gets the rest, so
// rounding loses nothing. The amount is capped at the value of the covered units: 50 over lines
// worth 30 gives 20 and 10.
TEST(AmountDiscount, SpreadsTheAmountOverTheLines) {
  struct Case {
    const char* name;
    tkPromoBenefitType type;
    const char* amount;
    // Units covered in one cycle. In "cycles over two lines" the count of 2 is met by the unit of
    // A and one unit of B.
    const char* nrItems;
    // How often the promotion applies. For kAmount this is the number of cycles; for kEachLine it
    // multiplies the amount: 1 x 3 units x 2 = 6, shared 10 : 8 as 3.33 and 2.67.
    int32_t promoCount;
    // When true, a line keeps the amount of its own units: with 2 off and three items, two units
    // of A give 4, and the one item left takes 1.5 off B, whose unit costs no more than that. When
    // false, the amount is shared by value.
    bool perLine;  // fSplitDiscountAmountRecursively
    std::vector<LineSpec> lines;
    bool result;
    // Follows line order, then the order in which a line got its discounts, so two cycles on one
    // line give two entries. Lines without a discount do not appear, and trailing zeros are
    // dropped.
    const char* discounts;
    // Counts the covered units, added up over the cycles at the value they had by then: 10 + 5 in
    // the first cycle and 13.67 in the second give 28.67.
    const char* totalAmountBeforeDiscount;
  };
  const Case kCases[] = {
      {"5 over 20 and 10",
       kAmount,
       "5",
       "0",
       1,
       false,
       {{"A", "1", "20"}, {"B", "1", "10"}},
       true,
       "A:3.33 B:1.67",
       "30"},
      {"50 over lines worth 30",
       kAmount,
       "50",
       "0",
       1,
       false,
       {{"A", "1", "20"}, {"B", "1", "10"}},
       true,
       "A:20 B:10",
       "30"},
      // Each cycle takes one unit of what the earlier cycles left: 30 / 3, then (30 - 3) / 2.
      {"cycles of 3 and 3 on a line of 30", kAmount, "3", "1", 2, false, {{"A", "3", "10"}}, true, "A:3 A:3", "23.5"},
      // The line that uses up the items takes the whole amount: it is the last to share it.
      {"items used up on the first line",
       kAmount,
       "5",
       "2",
       1,
       false,
       {{"A", "3", "10"}, {"B", "1", "10"}},
       true,
       "A:5",
       "20"},
      {"cycles over two lines",
       kAmount,
       "4",
       "2",
       2,
       false,
       {{"A", "1", "10"}, {"B", "3", "5"}},
       true,
       "A:2.67 B:1.33 B:4",
       "28.67"},
      {"ratio as a double",
       kAmount,
       "300",
       "0",
       1,
       false,
       {{"A", "1", "300"}, {"B", "1", "600"}},
       true,
       "A:100 B:200",
       "900"},
      {"each line, per line",
       kEachLine,
       "2",
       "3",
       1,
       true,
       {{"A", "2", "5"}, {"B", "2", "1.5"}},
       true,
       "A:4 B:1.5",
       "11.5"},
      {"each line, proportional",
       kEachLine,
       "1",
       "0",
       2,
       false,
       {{"A", "1", "10"}, {"B", "2", "4"}},
       true,
       "A:3.33 B:2.67",
       "18"},
      {"each line, per line, no item limit",
       kEachLine,
       "3",
       "0",
       1,
       true,
       {{"A", "2", "5"}, {"B", "1", "2"}},
       true,
       "A:6 B:2",
       "12"},
      {"dearest unit",
       kMost,
       "4",
       "1",
       1,
       false,
       {{"A", "1", "5"}, {"B", "1", "20"}, {"C", "1", "10"}},
       true,
       "B:4",
       "20"},
      // 300 / 900 held with four decimals: the dearest line gets 600 x 0.3333, the last one the rest.
      {"dearest units, ratio with four decimals",
       kMost,
       "150",
       "2",
       1,
       false,
       {{"A", "1", "300"}, {"B", "1", "600"}},
       true,
       "A:100.02 B:199.98",
       "900"},
      {"two cheapest units",
       kLess,
       "1",
       "2",
       1,
       false,
       {{"A", "1", "3"}, {"B", "1", "1"}, {"C", "1", "2"}},
       true,
       "B:0.67 C:1.33",
       "3"},
      {"dearest without an item count", kMost, "4", "0", 1, false, {{"A", "1", "5"}}, false, "", "0"},
      {"cheapest without an item count", kLess, "4", "0", 1, false, {{"A", "1", "5"}}, false, "", "0"},
  };
  for (const Case& lCase : kCases) {
    SCOPED_TRACE(lCase.name);
    // Built anew for the row, because a discount lowers the net amount from which a later discount
    // starts.
    BenefitScenario s;
    AddLines(s, lCase.lines);
    s.fBenefit.fType = lCase.type;
    s.fBenefit.fAmount = Cur(lCase.amount);
    s.fBenefit.fNrItems = Cur(lCase.nrItems);
    s.fBenefit.fSplitDiscountAmountRecursively = lCase.perLine;
    s.fPromoCount = lCase.promoCount;
    EXPECT_EQ(s.Apply(), lCase.result);
    EXPECT_EQ(s.AllDiscounts(), lCase.discounts);
    EXPECT_EQ(s.fManager->TotalDiscountAmount(), SumOfDiscounts(s.fDocument));
    EXPECT_EQ(s.fManager->TotalAmountBeforeDiscount(), Cur(lCase.totalAmountBeforeDiscount));
    EXPECT_EQ(s.fManager->BenefitWithDiscount(), lCase.result);
  }
}

// Same basket as the row "cycles over two lines", seen unit by unit. The first cycle covers A and
// one unit of B and splits the 4 into 2.67 and 1.33; the second covers the other two units of B
// and puts the whole 4 there.
TEST(AmountDiscount, CyclesRecordTheUnitsTheyDiscounted) {
  BenefitScenario s;
  s.Line("A", "X", "1", "10");
  s.Line("B", "X", "3", "5");
  s.fBenefit.fType = kAmount;
  s.fBenefit.fAmount = Cur("4");
  s.fBenefit.fNrItems = Cur("2");
  s.fPromoCount = 2;
  ASSERT_TRUE(s.Apply());
  EXPECT_EQ(s.BenefitUse("A"), Cur("1"));
  EXPECT_EQ(s.BenefitUse("B"), Cur("2")) << "one unit in the first cycle, two in the second: the larger stays";
  const kPromoDocumentLine& lB = *s.fDocument.fLines.GetLineById("B");
  // 3 x 5 less 1.33 and less 4.
  EXPECT_EQ(lB.fNetAmount, Cur("9.67"));
  // Each discount was computed on the units it covered, at the line's amount when the cycle began.
  EXPECT_EQ(lB.fDiscounts[0]->fAmountBeforeDiscount, Cur("5"));
  // 15 - 1.33: the second cycle starts from the net amount the first one left, not from 2 x 5.
  EXPECT_EQ(lB.fDiscounts[1]->fAmountBeforeDiscount, Cur("13.67"));
}

TEST(AmountDiscount, OneGroupPerCallForAmountAndEachLine) {
  // regex_match has to match the whole text, so a missing brace, a lowercase digit or an extra
  // character fails.
  const std::regex kGuid(R"(\{[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}\})");
  struct Case {
    const char* name;
    tkPromoBenefitType type;
    bool grouped;
  };
  const Case kCases[] = {
      {"amount", kAmount, true},
      {"each line", kEachLine, true},
      {"dearest", kMost, false},
      {"cheapest", kLess, false},
  };
  for (const Case& lCase : kCases) {
    SCOPED_TRACE(lCase.name);
    BenefitScenario s;
    s.Line("A", "X", "1", "20");
    s.Line("B", "X", "1", "10");
    s.fBenefit.fType = lCase.type;
    s.fBenefit.fAmount = Cur("1");
    // Two items let the dearest and cheapest types reach both lines; with one item a line would
    // stay without discounts and the size checks would fail.
    s.fBenefit.fNrItems = Cur("2");
    ASSERT_TRUE(s.Apply());
    // Keeps the manager of the first call, so a new group has to come from the call and not from a
    // new manager. Discounts are appended: index 0 belongs to the first call, index 1 to the
    // second.
    ASSERT_TRUE(s.Apply(false, true));
    const kPromoDocumentLine& lA = s.fDocument.fLines[0];
    const kPromoDocumentLine& lB = s.fDocument.fLines[1];
    // Fatal checks, because the code below indexes these discounts.
    ASSERT_EQ(lA.fDiscounts.size(), 2u);
    ASSERT_EQ(lB.fDiscounts.size(), 2u);
    for (const kPromoDocumentLine* lLine : {&lA, &lB}) {
      for (const auto& lDiscount : lLine->fDiscounts) {
        EXPECT_EQ(lDiscount->fPercentage, Currency());
        EXPECT_EQ(lDiscount->fBasedOn, "UnitBasePrice");
      }
    }
    if (lCase.grouped) {
      EXPECT_TRUE(std::regex_match(lA.fDiscounts[0]->fGroup, kGuid)) << lA.fDiscounts[0]->fGroup;
      EXPECT_EQ(lA.fDiscounts[0]->fGroup, lB.fDiscounts[0]->fGroup) << "one group for the discounts of one call";
      EXPECT_EQ(lA.fDiscounts[1]->fGroup, lB.fDiscounts[1]->fGroup);
      EXPECT_NE(lA.fDiscounts[0]->fGroup, lA.fDiscounts[1]->fGroup) << "a new group for the next call";
    } else {
      EXPECT_EQ(lA.fDiscounts[0]->fGroup, "");
      EXPECT_EQ(lB.fDiscounts[1]->fGroup, "");
    }
  }
}

TEST(AmountDiscount, PerProductAndCheapestGrouping) {
  struct Case {
    const char* name;
    tkPromoBenefitType type;
    bool perProduct;
    const char* discounts;
  };
  const Case kCases[] = {
      // Groups of three from the dearest down (10 9 8 | 7 6 5); the cheapest unit of each group.
      {"two groups of the product", kLess, true, "C:4.92 F:3.08"},
      // Without counts per product the grouping marks one group only.
      {"one group", kLess, false, "C:4"},
      // Per product, one cycle per application of the product.
      {"amount per product in cycles", kAmount, true, "A:1.48 B:1.33 C:1.19 D:1.56 E:1.33 F:1.11"},
  };
  for (const Case& lCase : kCases) {
    SCOPED_TRACE(lCase.name);
    BenefitScenario s;
    // Six units from 10 down to 5. For the cheapest type with two groups, 2 x 4 = 8 is shared over
    // C and F as 8 : 5, giving 4.92 and 3.08. For kAmount the first cycle spreads 4 over 10 + 9 +
    // 8 and the second 4 over 7 + 6 + 5.
    AddLines(s,
             {{"A", "1", "10"}, {"B", "1", "9"}, {"C", "1", "8"}, {"D", "1", "7"}, {"E", "1", "6"}, {"F", "1", "5"}});
    // Dearer than the rest but without an entry in the count map: it must neither get a discount
    // nor shift the groups of X.
    if (lCase.perProduct) s.Line("Z", "OTHER", "1", "100");
    s.fBenefit.fType = lCase.type;
    s.fBenefit.fAmount = Cur("4");
    // kAmount covers a whole group of three in a cycle, the cheapest type one unit of a group.
    s.fBenefit.fNrItems = lCase.type == kAmount ? Cur("3") : Cur("1");
    s.fBenefit.fApplyBestProductsGroupingForCustomer = true;
    s.fGroupBy = Cur("3");
    if (lCase.perProduct) {
      s.fBenefit.fTarget = tkPromoBenefitTarget::Triggers;
      s.fBenefit.fGroupByTriggerLinesProduct = true;
      // Six units of X in groups of three give the count of 2.
      s.fPromoCountByProduct = std::map<std::string, int32_t>{{"X", 2}};
    }
    s.fPromoCount = 2;
    ASSERT_TRUE(s.Apply());
    EXPECT_EQ(s.AllDiscounts(), lCase.discounts);
    EXPECT_EQ(s.fManager->TotalDiscountAmount(), SumOfDiscounts(s.fDocument));
  }
}

// The benefit is worked out on B but written on the trigger lines A and C, whose values 20 and 10
// set the shares.
TEST(AmountDiscount, SplitOverTheTriggerLines) {
  struct Case {
    const char* name;
    tkPromoBenefitType type;
    // In a split, kMost still records the chosen unit of B as used, while kAmount leaves its use
    // at 0.
    const char* benefitUse;  // on the benefit line B
  };
  const Case kCases[] = {
      {"amount", kAmount, "0"},
      {"dearest", kMost, "1"},
  };
  for (const Case& lCase : kCases) {
    SCOPED_TRACE(lCase.name);
    BenefitScenario s;
    // The trigger use covers the full quantity, here and on C, so the split weighs 2 x 10 against
    // 1 x 10.
    TriggerUse(s.Line("A", "T", "2", "10"), "2");
    s.Line("B", "X", "1", "30");
    TriggerUse(s.Line("C", "T", "1", "10"), "1");
    s.fBenefit.fType = lCase.type;
    s.fBenefit.fAmount = Cur("5");
    s.fBenefit.fNrItems = Cur("1");
    s.fBenefit.fDiscountSplitType = tkDiscountSplitType::OnlyOnTriggerLines;
    // Has to be named: with an empty list Apply would take the trigger lines as benefit lines too.
    s.fBenefitLineIds = {"B"};
    s.fLinesToApplyDiscountIds = std::vector<std::string>{"A", "C"};
    ASSERT_TRUE(s.Apply());
    // 5 / 30 held with four decimals: 20 x 0.1667 for A, the rest for C.
    EXPECT_EQ(s.AllDiscounts(), "A:3.33 C:1.67");
    EXPECT_EQ(s.BenefitUse("B"), Cur(lCase.benefitUse));
    EXPECT_EQ(s.fManager->TotalDiscountAmount(), Cur("5"));
  }
}

// Both kinds of limit cut the discount from 5 or more down to 2. A proportional split shares the 2
// as 1.33 and 0.67; per line, A comes first and uses it up, so B gets nothing.
TEST(AmountDiscount, UsageLimitsCapTheTotal) {
  struct Case {
    const char* name;
    tkPromoBenefitType type;
    bool perLine;
    bool limitsAmountBeforeDiscount;  // else the discount amount
    const char* discounts;
    const char* remaining;
  };
  const Case kCases[] = {
      {"amount, amount before discount", kAmount, false, true, "A:1.33 B:0.67", "0"},
      {"amount, discount", kAmount, false, false, "A:1.33 B:0.67", "0"},
      {"each line per line, amount before discount", kEachLine, true, true, "A:2", "0"},
      {"each line per line, discount", kEachLine, true, false, "A:2", "0"},
      {"each line proportional, amount before discount", kEachLine, false, true, "A:1.33 B:0.67", "0"},
      {"dearest, amount before discount", kMost, false, true, "A:1.33 B:0.67", "0"},
      {"cheapest, discount", kLess, false, false, "A:1.33 B:0.67", "0"},
  };
  for (const Case& lCase : kCases) {
    SCOPED_TRACE(lCase.name);
    BenefitScenario s;
    s.Line("A", "X", "1", "20");
    s.Line("B", "X", "1", "10");
    s.fBenefit.fType = lCase.type;
    s.fBenefit.fAmount = Cur("5");
    s.fBenefit.fNrItems = Cur("2");
    s.fBenefit.fSplitDiscountAmountRecursively = lCase.perLine;
    tZR_PromoUsageLimit lLimit;
    if (lCase.limitsAmountBeforeDiscount) {
      lLimit.fApplyLimitAmountBeforeDiscount = true;
      lLimit.fRemainingAmountBeforeDiscount = Cur("2");
    } else {
      lLimit.fApplyLimitDiscountAmount = true;
      lLimit.fRemainingDiscountAmount = Cur("2");
    }
    // Apply hands the manager a pointer to this copy, so what remains is read from s.fUsageLimit
    // and not from lLimit.
    s.fUsageLimit = lLimit;
    ASSERT_TRUE(s.Apply());
    EXPECT_EQ(s.AllDiscounts(), lCase.discounts);
    EXPECT_EQ(s.fManager->TotalDiscountAmount(), Cur("2"));
    EXPECT_EQ(lCase.limitsAmountBeforeDiscount ? s.fUsageLimit->fRemainingAmountBeforeDiscount
                                               : s.fUsageLimit->fRemainingDiscountAmount,
              Cur(lCase.remaining));
  }
}

// Runs equal baskets once for real and once simulated: the totals have to agree, while the
// simulated document and limit stay as they were.
TEST(AmountDiscount, SimulationChangesNothingOnTheDocument) {
  struct Case {
    const char* name;
    tkPromoBenefitType type;
    bool perLine;
    // In the order of computation, so the cheapest type starts with B. Where 10 is shared, it is 5
    // x 2 units split 15 : 10.
    const char* discounts;
  };
  const Case kCases[] = {
      {"amount", kAmount, false, "A:3 B:2"},
      {"each line per line", kEachLine, true, "A:5 B:5"},
      {"each line proportional", kEachLine, false, "A:6 B:4"},
      {"dearest", kMost, false, "A:6 B:4"},
      {"cheapest", kLess, false, "B:4 A:6"},
  };
  for (const Case& lCase : kCases) {
    SCOPED_TRACE(lCase.name);
    BenefitScenario lReal;
    BenefitScenario lSimulated;
    for (BenefitScenario* s : {&lReal, &lSimulated}) {
      s->Line("A", "X", "1", "15");
      s->Line("B", "X", "1", "10");
      s->fBenefit.fType = lCase.type;
      s->fBenefit.fAmount = Cur("5");
      s->fBenefit.fNrItems = Cur("2");
      s->fBenefit.fSplitDiscountAmountRecursively = lCase.perLine;
      tZR_PromoUsageLimit lLimit;
      lLimit.fApplyLimitAmountBeforeDiscount = true;
      // Well above the basket's 25, so the limit cuts nothing and a changed value means it was
      // consumed.
      lLimit.fRemainingAmountBeforeDiscount = Cur("100");
      s->fUsageLimit = lLimit;
    }
    ASSERT_TRUE(lReal.Apply());
    ASSERT_TRUE(lSimulated.Apply(true));
    EXPECT_EQ(lSimulated.SimulatedDiscounts(), lCase.discounts);
    EXPECT_EQ(lSimulated.fManager->TotalDiscountAmount(), lReal.fManager->TotalDiscountAmount());
    EXPECT_EQ(lSimulated.fManager->TotalAmountBeforeDiscount(), lReal.fManager->TotalAmountBeforeDiscount());
    EXPECT_EQ(lSimulated.fUsageLimit->fRemainingAmountBeforeDiscount, Cur("100"));
    // Proves that a real run consumes the limit; without this, the unchanged 100 above could also
    // mean that the limit was ignored.
    EXPECT_NE(lReal.fUsageLimit->fRemainingAmountBeforeDiscount, Cur("100"));
    for (const kPromoDocumentLine* lLine : lSimulated.fDocument.fLines) {
      EXPECT_TRUE(lLine->fDiscounts.empty());
      EXPECT_EQ(lLine->fNetAmount, lLine->fId == "A" ? Cur("15") : Cur("10"));
      EXPECT_TRUE(lLine->fBenefitCumulativeData.empty());
    }
  }
}

}  // namespace
}  // namespace promoe::test
