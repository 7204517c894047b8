/*
 * Checks the benefit that sells a group of units for one total price, for the targets Transaction,
 * Others and Triggers. Each test builds a scenario with lines, product clusters or trigger data,
 * sets the benefit through GlobalAmount, and calls Apply before it reads the discounts. The
 * difference between the group's normal amount and its price is spread over the lines by amount,
 * and the rounded shares must add up to the total kept by the manager. Usage limits and simulation
 * are checked with the same kind of setup.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "BenefitTestSupport.h"

namespace promoe::test {
namespace {

// Adds up what is really on the lines, independently of the manager's own total, so that a
// rounding remainder lost in the split shows up as a difference. Without discounts the result is
// zero.
Currency SumOfDiscounts(const kPromoDocument& aDocument) {
  Currency lSum;
  for (const kPromoDocumentLine* lLine : aDocument.fLines)
    for (const auto& lDiscount : lLine->fDiscounts) lSum += lDiscount->fAmount;
  return lSum;
}

// A set removes duplicates, so a size of 1 proves that all discounts of the call carry the same
// group value.
std::set<std::string> Groups(const kPromoDocument& aDocument) {
  std::set<std::string> lGroups;
  for (const kPromoDocumentLine* lLine : aDocument.fLines)
    for (const auto& lDiscount : lLine->fDiscounts) lGroups.insert(lDiscount->fGroup);
  return lGroups;
}

// A global-amount benefit of price aPrice on scenario s.
void GlobalAmount(BenefitScenario& s, tkPromoBenefitTarget aTarget, const char* aPrice) {
  // Only type, target and amount are set here. A test that needs a cluster, a select rule or
  // another split type sets it on s.fBenefit afterwards.
  s.fBenefit.fType = tkPromoBenefitType::GlobalAmount;
  s.fBenefit.fTarget = aTarget;
  s.fBenefit.fAmount = Cur(aPrice);
}

// The lines form one group, whose price must be below their sum. 15 + 10 for 20 leaves 5, spread
// 15 : 10 as 3 and 2. A sum equal to the price or below it gives no discount, and Apply returns
// false.
TEST(GlobalAmount, TransactionSellsAllLinesForThePrice) {
  struct Case {
    const char* name;
    std::vector<const char*> unitPrices;  // one unit per line, lines A, B, ...
    const char* price;
    bool result;
    const char* discounts;
  };
  // In the case of three lines, 10 is sold for 9. The exact shares are all near a third, but only
  // whole cents can be given, so one line takes the extra cent: 0.33 + 0.34 + 0.33 = 1.
  const Case kCases[] = {
      {"15 and 10 for 20", {"15", "10"}, "20", true, "A:3 B:2"},
      {"cheaper than the price", {"10", "8"}, "20", false, ""},
      {"exactly the price", {"12", "8"}, "20", false, ""},
      // The first line's rounded share already gives the whole discount: the last line gets nothing.
      {"nothing left for the last line", {"10", "0.01"}, "10", true, "A:0.01"},
      {"three lines", {"3.33", "3.33", "3.34"}, "9", true, "A:0.33 B:0.34 C:0.33"},
  };
  for (const Case& lCase : kCases) {
    SCOPED_TRACE(lCase.name);
    BenefitScenario s;
    std::string lId = "A";
    for (const char* lPrice : lCase.unitPrices) {
      s.Line(lId, "X", "1", lPrice);
      // Turns "A" into "B" and so on, which gives the line ids that the expected texts use.
      ++lId[0];
    }
    GlobalAmount(s, tkPromoBenefitTarget::Transaction, lCase.price);
    s.fPromoCount = 3;  // once for the whole transaction
    EXPECT_EQ(s.Apply(), lCase.result);
    EXPECT_EQ(s.AllDiscounts(), lCase.discounts);
    EXPECT_EQ(s.fManager->TotalDiscountAmount(), SumOfDiscounts(s.fDocument));
    if (lCase.result) {
      EXPECT_EQ(Groups(s.fDocument).size(), 1u) << "one group for the call";
    }
  }
}

// A group needs one unit of each product in the cluster, so the scarcest product limits the number
// of groups. A has two units but B only one, so a promotion count of 2 still gives one group: 13 -
// 10 = 3, of which A gets 3 x 5 / 13 = 1.15 and B 1.85.
TEST(GlobalAmount, OthersSellsOneUnitOfEveryProductOfTheCluster) {
  struct Case {
    const char* name;
    std::vector<const char*> cluster;
    int32_t promoCount;
    const char* price;  // of one group
    bool result;
    const char* discounts;
    const char* benefitUses;  // of lines A and B
  };
  // The price is compared per group. Two groups of one PA at 5 for 4 each give 1 + 1 = 2, while a
  // price of 6 is above the 5 of a group and gives nothing. A cluster product without any line
  // means that no group is complete.
  const Case kCases[] = {
      // One complete group (one B): 5 + 8 for 10, spread 5 : 8.
      {"one group of two products", {"PA", "PB"}, 2, "10", true, "A:1.15 B:1.85", "1 1"},
      {"two groups of one product", {"PA"}, 2, "4", true, "A:2", "2 0"},
      {"groups below their price", {"PA"}, 2, "6", false, "", "0 0"},
      {"a product without lines", {"PA", "PC"}, 1, "10", false, "", "0 0"},
      {"unknown cluster", {}, 1, "10", false, "", "0 0"},
  };
  for (const Case& lCase : kCases) {
    SCOPED_TRACE(lCase.name);
    BenefitScenario s;
    s.Line("A", "PA", "2", "5");
    s.Line("B", "PB", "1", "8");
    // The case with an empty list registers no cluster, while the benefit still names "CL", so the
    // code is unknown to the engine.
    if (!lCase.cluster.empty())
      s.fEngine.ProductClusters()["CL"] = std::vector<std::string>(lCase.cluster.begin(), lCase.cluster.end());
    GlobalAmount(s, tkPromoBenefitTarget::Others, lCase.price);
    s.fBenefit.fTargetProductCluster_Code = "CL";
    s.fPromoCount = lCase.promoCount;
    EXPECT_EQ(s.Apply(), lCase.result);
    EXPECT_EQ(s.AllDiscounts(), lCase.discounts);
    EXPECT_EQ(s.BenefitUse("A").ToString() + " " + s.BenefitUse("B").ToString(), lCase.benefitUses);
    EXPECT_EQ(s.fManager->TotalDiscountAmount(), SumOfDiscounts(s.fDocument));
  }
}

// A and B are sold as the group, 5 + 8 for 10, but the whole discount of 3 goes to the trigger
// line T. The uses still belong to A and B.
TEST(GlobalAmount, OthersSplitOverTheTriggerLines) {
  BenefitScenario s;
  TriggerUse(s.Line("T", "PT", "1", "20"), "1");
  s.Line("A", "PA", "1", "5");
  s.Line("B", "PB", "1", "8");
  s.fEngine.ProductClusters()["CL"] = {"PA", "PB"};
  GlobalAmount(s, tkPromoBenefitTarget::Others, "10");
  s.fBenefit.fTargetProductCluster_Code = "CL";
  s.fBenefit.fDiscountSplitType = tkDiscountSplitType::OnlyOnTriggerLines;
  s.fBenefitLineIds = {"A", "B"};
  s.fLinesToApplyDiscountIds = std::vector<std::string>{"T"};
  ASSERT_TRUE(s.Apply());
  EXPECT_EQ(s.AllDiscounts(), "T:3");
  EXPECT_EQ(s.BenefitUse("A"), Cur("1"));
  EXPECT_EQ(s.BenefitUse("B"), Cur("1"));
  // The amount before discount is that of the line carrying the discount, 1 x 20, not the 13 of
  // the group.
  EXPECT_EQ(s.fDocument.fLines[0].fDiscounts[0]->fAmountBeforeDiscount, Cur("20"));
}

// A group is made of the units that fulfil the triggers of one application, and each application
// gets its own discount. Four units of A at 6 with a trigger of two give two groups of 12, each
// sold for 10, hence two entries of 2 on the same line and not one of 4.
TEST(GlobalAmount, TriggersGroupTheTriggerUnitsOfEachApplication) {
  struct Case {
    const char* name;
    std::vector<const char*> triggerQuantities;
    int32_t promoCount;
    const char* price;
    const char* discounts;
    const char* benefitUses;  // of lines A and B
    const char* totalDiscount;
    const char* totalAmount;
  };
  const Case kCases[] = {
      // Two groups of two units of A (6 each) for 10: each group takes 2 off.
      {"two applications on one line", {"2"}, 2, "10", "A:2 A:2", "4 0", "4", "24"},
      // A serves trigger 1 with one unit and trigger 2 with another; it is listed once in the group,
      // with both units: 10 + 10 + 6 for 20, spread 20 : 6.
      {"a line in two triggers", {"1", "2"}, 1, "20", "A:4.62 B:1.38", "2 1", "6", "26"},
      {"group below the price", {"2"}, 1, "30", "", "0 0", "0", "0"},
  };
  for (const Case& lCase : kCases) {
    SCOPED_TRACE(lCase.name);
    BenefitScenario s;
    // The number of triggers selects the layout of the lines. The list in the cumulative data
    // holds trigger numbers counted from 1, so it has to match the order in which the triggers are
    // added below.
    if (lCase.triggerQuantities.size() == 1) {
      s.Line("A", "X", "4", "6").fTempCumulativeData["P1"] = TCumulativeData{Cur("4"), Currency(), {1}};
    } else {
      s.Line("A", "X", "2", "10").fTempCumulativeData["P1"] = TCumulativeData{Cur("2"), Currency(), {1, 2}};
      s.Line("B", "X", "1", "6").fTempCumulativeData["P1"] = TCumulativeData{Cur("1"), Currency(), {2}};
    }
    for (const char* lQuantity : lCase.triggerQuantities)
      s.fDefinition.fTriggerList.emplace_back().fProductsQuantity = Cur(lQuantity);
    GlobalAmount(s, tkPromoBenefitTarget::Triggers, lCase.price);
    s.fPromoCount = lCase.promoCount;
    s.Apply();
    EXPECT_EQ(s.AllDiscounts(), lCase.discounts);
    // Line B exists only in the case with two triggers. In the others "0" stands in for its use,
    // so that one text format fits all rows.
    const bool lHasB = s.fDocument.fLines.Count() > 1;
    EXPECT_EQ(s.BenefitUse("A").ToString() + " " + (lHasB ? s.BenefitUse("B").ToString() : "0"), lCase.benefitUses);
    EXPECT_EQ(s.fManager->TotalDiscountAmount(), Cur(lCase.totalDiscount));
    EXPECT_EQ(s.fManager->TotalDiscountAmount(), SumOfDiscounts(s.fDocument));
    // The amount before discount counts only groups that were sold: a group of 12 for a price of
    // 30 adds nothing, so the total stays 0.
    EXPECT_EQ(s.fManager->TotalAmountBeforeDiscount(), Cur(lCase.totalAmount));
  }
}

// Both lines are needed to fulfil the trigger of two units, but the cluster filter then decides
// which of them are sold for the price. With the rule Excluded, product IN is left out, so B alone
// is the group: 10 - 6 = 4.
TEST(GlobalAmount, TriggersTakeOnlyTheLinesOfTheTargetCluster) {
  BenefitScenario s;
  s.Line("A", "IN", "1", "10").fTempCumulativeData["P1"] = TCumulativeData{Cur("1"), Currency(), {1}};
  s.Line("B", "OUT", "1", "10").fTempCumulativeData["P1"] = TCumulativeData{Cur("1"), Currency(), {1}};
  s.fEngine.ProductClusters()["CL"] = {"IN"};
  s.fDefinition.fTriggerList.emplace_back().fProductsQuantity = Cur("2");
  GlobalAmount(s, tkPromoBenefitTarget::Triggers, "6");
  s.fBenefit.fTargetProductCluster_Code = "CL";
  s.fBenefit.fSelectRule = tkPromoSelectRule::Excluded;
  ASSERT_TRUE(s.Apply());
  EXPECT_EQ(s.AllDiscounts(), "B:4");
}

// The limit is applied to the discount of the group before it is split. 25 for 20 would give 5,
// the remainder of 2 cuts that, and the 2 is spread 15 : 10 as 1.2 and 0.8. Capping the shares one
// by one would give other amounts.
TEST(GlobalAmount, UsageLimitsCapTheGroupDiscount) {
  struct Case {
    const char* name;
    tkPromoBenefitTarget target;
    bool limitsAmountBeforeDiscount;
    const char* discounts;
    const char* remainingAfter;
  };
  const Case kCases[] = {
      {"transaction, discount", tkPromoBenefitTarget::Transaction, false, "A:1.2 B:0.8", "0"},
      {"transaction, amount before discount", tkPromoBenefitTarget::Transaction, true, "A:1.2 B:0.8", "0"},
      // With target Triggers the remaining amount before discount caps but is never lowered.
      {"triggers, amount before discount", tkPromoBenefitTarget::Triggers, true, "A:1.2 B:0.8", "2"},
  };
  for (const Case& lCase : kCases) {
    SCOPED_TRACE(lCase.name);
    BenefitScenario s;
    // Both lines carry trigger units in all cases, so the same document also works for the target
    // Triggers, which builds its group from them.
    s.Line("A", "X", "1", "15").fTempCumulativeData["P1"] = TCumulativeData{Cur("1"), Currency(), {1}};
    s.Line("B", "X", "1", "10").fTempCumulativeData["P1"] = TCumulativeData{Cur("1"), Currency(), {1}};
    s.fDefinition.fTriggerList.emplace_back().fProductsQuantity = Cur("2");
    GlobalAmount(s, lCase.target, "20");
    tZR_PromoUsageLimit lLimit;
    (lCase.limitsAmountBeforeDiscount ? lLimit.fApplyLimitAmountBeforeDiscount : lLimit.fApplyLimitDiscountAmount) =
        true;
    (lCase.limitsAmountBeforeDiscount ? lLimit.fRemainingAmountBeforeDiscount : lLimit.fRemainingDiscountAmount) =
        Cur("2");
    s.fUsageLimit = lLimit;
    ASSERT_TRUE(s.Apply());
    EXPECT_EQ(s.AllDiscounts(), lCase.discounts);
    EXPECT_EQ(lCase.limitsAmountBeforeDiscount ? s.fUsageLimit->fRemainingAmountBeforeDiscount
                                               : s.fUsageLimit->fRemainingDiscountAmount,
              Cur(lCase.remainingAfter));
  }
}

// The data is chosen so that all three targets find the same group, one unit of A and one of B.
// Each then takes 25 - 20 = 5 off, so one expected text serves the whole loop.
TEST(GlobalAmount, SimulationChangesNothingOnTheDocument) {
  const tkPromoBenefitTarget kTargets[] = {tkPromoBenefitTarget::Transaction, tkPromoBenefitTarget::Others,
                                           tkPromoBenefitTarget::Triggers};
  for (const tkPromoBenefitTarget lTarget : kTargets) {
    SCOPED_TRACE(EnumName(lTarget));
    BenefitScenario lReal;
    BenefitScenario lSimulated;
    for (BenefitScenario* s : {&lReal, &lSimulated}) {
      s->Line("A", "PA", "1", "15").fTempCumulativeData["P1"] = TCumulativeData{Cur("1"), Currency(), {1}};
      s->Line("B", "PB", "1", "10").fTempCumulativeData["P1"] = TCumulativeData{Cur("1"), Currency(), {1}};
      // The cluster holds both products, so naming it in the benefit leaves neither line out of
      // the group.
      s->fEngine.ProductClusters()["CL"] = {"PA", "PB"};
      s->fDefinition.fTriggerList.emplace_back().fProductsQuantity = Cur("2");
      GlobalAmount(*s, lTarget, "20");
      s->fBenefit.fTargetProductCluster_Code = "CL";
    }
    ASSERT_TRUE(lReal.Apply());
    ASSERT_TRUE(lSimulated.Apply(true));
    EXPECT_EQ(lReal.AllDiscounts(), "A:3 B:2");
    EXPECT_EQ(lSimulated.SimulatedDiscounts(), "A:3 B:2");
    // The manager's totals must be the same with and without simulation, although the simulated
    // document gets no discounts that they could be added up from.
    EXPECT_EQ(lSimulated.fManager->TotalDiscountAmount(), lReal.fManager->TotalDiscountAmount());
    EXPECT_EQ(lSimulated.fManager->TotalAmountBeforeDiscount(), lReal.fManager->TotalAmountBeforeDiscount());
    for (const kPromoDocumentLine* lLine : lSimulated.fDocument.fLines) {
      EXPECT_TRUE(lLine->fDiscounts.empty());
      // 15 and 10 are the net amounts before the benefit, which a simulation must not lower.
      EXPECT_EQ(lLine->fNetAmount, lLine->fId == "A" ? Cur("15") : Cur("10"));
      EXPECT_TRUE(lLine->fBenefitCumulativeData.empty());
    }
  }
}

}  // namespace
}  // namespace promoe::test
