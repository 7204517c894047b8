#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "BenefitTestSupport.h"

namespace promoe::test {
namespace {

// Amount before discount of each discount of the document as "line:amount" in line order.
std::string AmountsBeforeDiscount(const BenefitScenario& aScenario) {
  std::string lText;
  for (const kPromoDocumentLine* lLine : aScenario.fDocument.fLines)
    for (const auto& lDiscount : lLine->fDiscounts)
      lText += (lText.empty() ? "" : " ") + lLine->fId + ":" + lDiscount->fAmountBeforeDiscount.ToString();
  return lText;
}

// A percentage computed on benefit line C and written on the trigger lines A (2 units of 10, both
// triggered) and B (1 unit of 10): C's price and the percentage give the total discount.
TEST(TriggerLineSplit, SplitsTheDiscountOverTheTriggerLinesInProportion) {
  struct Case {
    const char* name;
    const char* benefitLinePrice;
    const char* percentage;
    const char* discounts;
    const char* amountsBeforeDiscount;
    const char* totalDiscount;
  };
  const Case kCases[] = {
      // rd = 5 / 30 = 0.1667: A gets 20 x 0.1667 = 3.33, B what is left.
      {"20 % of 25 over 30", "25", "20", "A:3.33 B:1.67", "A:16.67 B:8.33", "5"},
      // The amounts before discount are shares of at most the lines' own amounts.
      {"10 % of 50 over 30", "50", "10", "A:3.33 B:1.67", "A:20 B:10", "5"},
      // The discount is capped at the amount of the lines that carry it.
      {"50 % of 100 over 30", "100", "50", "A:20 B:10", "A:20 B:10", "30"},
  };
  for (const Case& lCase : kCases) {
    SCOPED_TRACE(lCase.name);
    BenefitScenario s;
    TriggerUse(s.Line("A", "X", "2", "10"), "2");
    TriggerUse(s.Line("B", "X", "1", "10"), "1");
    s.Line("C", "Y", "1", lCase.benefitLinePrice);
    s.fBenefit.fPercentage = Cur(lCase.percentage);
    s.fBenefit.fDiscountSplitType = tkDiscountSplitType::OnlyOnTriggerLines;
    s.fBenefitLineIds = {"C"};
    s.fLinesToApplyDiscountIds = std::vector<std::string>{"A", "B"};
    EXPECT_TRUE(s.Apply());
    EXPECT_EQ(s.AllDiscounts(), lCase.discounts);
    EXPECT_EQ(AmountsBeforeDiscount(s), lCase.amountsBeforeDiscount);
    EXPECT_EQ(s.fManager->TotalDiscountAmount(), Cur(lCase.totalDiscount));
    EXPECT_EQ(s.fManager->TotalAmountBeforeDiscount(), Cur(lCase.benefitLinePrice));
    // The split discounts carry no percentage and record no use; the benefit line records its use.
    for (const char* lId : {"A", "B"}) {
      EXPECT_EQ(s.fDocument.fLines.GetLineById(lId)->fDiscounts.at(0)->fPercentage, Currency());
      EXPECT_EQ(s.BenefitUse(lId), Currency());
    }
    EXPECT_EQ(s.Discounts("C"), "");
    EXPECT_EQ(s.BenefitUse("C"), Cur("1"));
    const auto lTrace = s.Trace();
    for (const std::string& lStep :
         {std::string("CASE 2 : OnlyOnTriggerLines or BothOnTriggerAndBenefitLines"),
          std::string("   STEP 1 : Get the Total Discount Amount based on BenefitLines"),
          std::string("STEP 2 : Get the Total Amount based on LinesToApplyDiscount"),
          "STEP 3 : Split Discount on the LinesToApplyDiscount => aTotalAMount [30] aTotalDiscountAmount [" +
              std::string(lCase.totalDiscount) + "] aTotalAmountBeforeDiscount [" + lCase.benefitLinePrice + "]"}) {
      EXPECT_TRUE(Contains(lTrace, BenefitScenario::Step(lStep))) << lStep;
    }
  }
}

// Which quantity of each line to apply discount counts: its trigger quantity, its whole quantity when
// it triggered by amount, and with BothOnTriggerAndBenefitLines also what the benefit took from it.
TEST(TriggerLineSplit, QuantityFoundOfEachLine) {
  struct Case {
    const char* name;
    tkDiscountSplitType splitType;
    const char* discounts;
  };
  // A: 2 units, trigger quantity 1, also a benefit line; B: 1 unit triggered by amount; C: a benefit
  // line only. 10 % of A (20) and C (10) gives 3.
  const Case kCases[] = {
      // A counts 1 unit (10), B 10, C is removed: rd = 3 / 20.
      {"trigger lines only", tkDiscountSplitType::OnlyOnTriggerLines, "A:1.5 B:1.5"},
      // A counts the larger of 1 and 2 (20), B 10, C its 1 benefit unit (10): rd = 3 / 40.
      {"trigger and benefit lines", tkDiscountSplitType::BothOnTriggerAndBenefitLines, "A:1.5 B:0.75 C:0.75"},
  };
  for (const Case& lCase : kCases) {
    SCOPED_TRACE(lCase.name);
    BenefitScenario s;
    TriggerUse(s.Line("A", "X", "2", "10"), "1");
    TriggerUse(s.Line("B", "X", "1", "10"), "0", "10");
    s.Line("C", "Y", "1", "10");
    s.fBenefit.fPercentage = Cur("10");
    s.fBenefit.fDiscountSplitType = lCase.splitType;
    s.fBenefitLineIds = {"A", "C"};
    s.fLinesToApplyDiscountIds = std::vector<std::string>{"A", "B", "C"};
    EXPECT_TRUE(s.Apply());
    EXPECT_EQ(s.AllDiscounts(), lCase.discounts);
    EXPECT_EQ(s.fManager->TotalDiscountAmount(), Cur("3"));
  }
}

TEST(TriggerLineSplit, LinesWithoutTriggerOrInvolvementGetNothing) {
  BenefitScenario s;
  s.Line("A", "X", "1", "10");  // neither triggered nor a benefit line
  s.Line("C", "Y", "1", "10");
  s.fBenefit.fPercentage = Cur("10");
  s.fBenefit.fDiscountSplitType = tkDiscountSplitType::OnlyOnTriggerLines;
  s.fBenefitLineIds = {"C"};
  s.fLinesToApplyDiscountIds = std::vector<std::string>{"A"};
  EXPECT_FALSE(s.Apply());
  EXPECT_EQ(s.AllDiscounts(), "");
  EXPECT_FALSE(s.fManager->BenefitWithDiscount());
  EXPECT_EQ(s.fManager->TotalDiscountAmount(), Currency());
}

TEST(TriggerLineSplit, RemovedLinesAreTracedAndKeptInTheDocument) {
  BenefitScenario s;
  TriggerUse(s.Line("A", "X", "1", "10"), "1");
  s.Line("B", "X", "1", "10");
  s.Line("C", "Y", "1", "10");
  s.fBenefit.fPercentage = Cur("10");
  s.fBenefit.fDiscountSplitType = tkDiscountSplitType::OnlyOnTriggerLines;
  s.fBenefitLineIds = {"C"};
  s.fLinesToApplyDiscountIds = std::vector<std::string>{"A", "B"};
  EXPECT_TRUE(s.Apply());
  EXPECT_EQ(s.AllDiscounts(), "A:1");
  EXPECT_EQ(s.fDocument.fLines.Count(), 3u);
  EXPECT_TRUE(Contains(s.Trace(), BenefitScenario::Step("       Line [B] REMOVED from fLinesToApplyDiscount")));
}

TEST(TriggerLineSplit, ASimulationCollectsTheSplitAndLeavesTheDocument) {
  BenefitScenario s;
  TriggerUse(s.Line("A", "X", "2", "10"), "2");
  TriggerUse(s.Line("B", "X", "1", "10"), "1");
  s.Line("C", "Y", "1", "25");
  s.fBenefit.fPercentage = Cur("20");
  s.fBenefit.fDiscountSplitType = tkDiscountSplitType::OnlyOnTriggerLines;
  s.fBenefitLineIds = {"C"};
  s.fLinesToApplyDiscountIds = std::vector<std::string>{"A", "B"};
  EXPECT_TRUE(s.Apply(true));
  EXPECT_EQ(s.SimulatedDiscounts(), "A:3.33 B:1.67");
  EXPECT_EQ(s.AllDiscounts(), "");
  EXPECT_EQ(s.BenefitUse("C"), Currency());
  EXPECT_EQ(s.fManager->TotalDiscountAmount(), Cur("5"));
  EXPECT_EQ(s.fManager->TotalAmountBeforeDiscount(), Cur("25"));
}

}  // namespace
}  // namespace promoe::test
