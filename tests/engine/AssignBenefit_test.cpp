/*
 * Runs AssignBenefit on small hand-built documents and checks which lines end up with the
 * discount, what the result object gathers and what the trace says. The fixture holds one scenario
 * with promotion A; Assign turns line ids into trigger lines, rebuilds the cluster index and calls
 * the engine, and Discounts reads the outcome back from the document. Tests that loop over the
 * fixture's document reset its lines before each round, because discounts, net amounts and
 * recorded uses live on the lines. The test about item choices builds a new scenario per case
 * instead.
 */
#include <gtest/gtest.h>

#include "engine/ApplyPromoScenario.h"
#include "evaluation/kPromoSolverSub2Item.h"

namespace promoe {
namespace {

using test::ApplyPromoScenario;
using test::HasMessage;

// Meant for literals that parse: the result is dereferenced without a check.
Currency Cur(const char* aText) { return *Currency::Parse(aText); }

// Promotion A (10% off) over a basket built per test; AssignBenefit is called directly with the
// trigger lines a test names.
class AssignBenefitTest : public ::testing::Test {
 protected:
  AssignBenefitTest() : fPromo(fScenario.Promo("A", 10, "X", "10")), fItem(fScenario.fCampaign, "", &fPromo) {}

  // Hands out the promotion's own benefit, so a change made for one case stays in force until a
  // later case overwrites it.
  kPromoBenefit& Benefit() { return fPromo.fBenefitList[0]; }

  // Looks up each id in the document and dereferences the result, so the ids must belong to lines
  // the test has already added. The benefit is applied with a count of 1, and the engine's return
  // value is passed on.
  bool Assign(const std::vector<std::string>& aTriggerLineIds, kConcludePromoResult* aResult = nullptr,
              bool aSimulate = false, bool aAvoidAddItemToChoose = false) {
    kPromoDocumentLines lTriggerLines = kPromoDocumentLines::View();
    for (const std::string& lId : aTriggerLineIds) lTriggerLines.Add(*fScenario.fDocument.fLines.GetLineById(lId));
    // The index is rebuilt here and not in the constructor because tests add their lines and
    // change the promotion after the fixture exists.
    fScenario.fEngine.IndexProductClusters();
    return fScenario.fEngine.AssignBenefit(fItem, Benefit(), 1, {}, fScenario.fDocument, lTriggerLines, aSimulate,
                                           aResult, Currency::FromInt(1), "", nullptr, aAvoidAddItemToChoose);
  }
  // Tentative use of the line by A, as its analysis leaves it.
  void TriggerUse(const std::string& aLineId) {
    fScenario.fDocument.fLines.GetLineById(aLineId)->fTempCumulativeData["A"] = {Cur("1"), Currency(), {1}};
  }
  // "L1:10 L3:10": the discounts of all lines.
  std::string Discounts() const {
    // Entries follow document order, separated by one space. A document without discounts gives an
    // empty string, which the case tables use for "nothing granted".
    std::string lText;
    for (const kPromoDocumentLine* lLine : fScenario.fDocument.fLines)
      for (const auto& lDiscount : lLine->fDiscounts)
        lText += (lText.empty() ? "" : " ") + lLine->fId + ":" + lDiscount->fAmount.ToString();
    return lText;
  }

  // Declaration order matters: fPromo and fItem are initialised from fScenario, and fItem also
  // takes the address of fPromo, so the scenario must be constructed first.
  ApplyPromoScenario fScenario;
  kPromoDefinition& fPromo;
  kPromoSolverSub2Item fItem;
};

// Target Triggers: only the trigger lines that the promotion used (tentatively or confirmed), and of
// those the ones the target cluster selects.
TEST_F(AssignBenefitTest, TriggerTargetKeepsUsedTriggerLinesOfTheCluster) {
  struct Case {
    const char* fName;
    const char* fCluster;
    tkPromoSelectRule fRule;
    const char* fDiscounts;
  };
  // Each granted discount is 10% of a line of 100, hence 10. L1 has a tentative use and L3 a
  // confirmed one, while L2 has none and drops out even though it is passed as a trigger line. The
  // lines hold P1, which counts as inside X and outside Y, so including Y leaves no line and
  // excluding Y keeps both.
  const Case kCases[] = {
      {"no target cluster", "", tkPromoSelectRule::Included, "L1:10 L3:10"},
      {"included in X", "X", tkPromoSelectRule::Included, "L1:10 L3:10"},
      {"included in Y", "Y", tkPromoSelectRule::Included, ""},
      {"excluded from Y", "Y", tkPromoSelectRule::Excluded, "L1:10 L3:10"},
      {"unloaded cluster, included", "NOPE", tkPromoSelectRule::Included, ""},
  };
  fScenario.Line("L1", "P1", "1", "100");
  fScenario.Line("L2", "P1", "1", "100");
  fScenario.Line("L3", "P1", "1", "100");
  for (const Case& lCase : kCases) {
    SCOPED_TRACE(lCase.fName);
    // Puts the shared lines back to their starting state, so that each case again takes 10% of 100
    // and no confirmed use is left from the case before.
    for (kPromoDocumentLine* lLine : fScenario.fDocument.fLines) {
      lLine->fDiscounts.clear();
      lLine->fNetAmount = Cur("100");
      lLine->fCumulativeData.clear();
    }
    TriggerUse("L1");
    fScenario.fDocument.fLines.GetLineById("L3")->fCumulativeData["A"] = {Cur("1"), Currency(), {1}};
    Benefit().fTargetProductCluster_Code = lCase.fCluster;
    Benefit().fSelectRule = lCase.fRule;

    // The return value must agree with the table: true exactly when the case expects some
    // discount.
    EXPECT_EQ(Assign({"L1", "L2", "L3"}), *lCase.fDiscounts != '\0');
    EXPECT_EQ(Discounts(), lCase.fDiscounts) << "L2 has no trigger use for A";
  }
  EXPECT_TRUE(HasMessage(fScenario.Trace(), "[T1]    | -> IGNORED (lines has not trigger quantity)"));
}

TEST_F(AssignBenefitTest, OthersWithoutLinesOffersTheClusterAsItemsToChoose) {
  // The flag on the result and the number of choices in the document are separate expectations,
  // because an unloaded cluster sets the flag without adding a choice.
  struct Case {
    const char* fName;
    const char* fCluster;
    tkPromoSelectRule fRule;
    bool fAvoidAddItemToChoose;
    bool fItemsToChoose;
    size_t fItemChoices;
    const char* fDiscounts;
  };
  const Case kCases[] = {
      {"Y has no line: offered", "Y", tkPromoSelectRule::Included, false, true, 1, ""},
      {"avoided", "Y", tkPromoSelectRule::Included, true, false, 0, ""},
      {"unloaded cluster: flagged, nothing offered", "NOPE", tkPromoSelectRule::Included, false, true, 0, ""},
      {"excluded from Y: L1 takes the benefit", "Y", tkPromoSelectRule::Excluded, false, false, 0, "L1:10"},
  };
  for (const Case& lCase : kCases) {
    SCOPED_TRACE(lCase.fName);
    // Item choices gather in the document, so each case gets its own scenario; the fixture's
    // scenario is not used in this test.
    ApplyPromoScenario lScenario;
    kPromoDefinition& lPromo = lScenario.Promo("A", 10, "X", "10");
    kPromoBenefit& lBenefit = lPromo.fBenefitList[0];
    lBenefit.fTarget = tkPromoBenefitTarget::Others;
    lBenefit.fTargetProductCluster_Code = lCase.fCluster;
    lBenefit.fSelectRule = lCase.fRule;
    lBenefit.fReturnRequest = true;
    // Two items per application; with the count of 3 passed to AssignBenefit below, the choice
    // must ask for 2 x 3 = 6.
    lBenefit.fNrItems = Cur("2");
    lScenario.Line("L1", "P1", "1", "100");
    const kPromoSolverSub2Item lItem(lScenario.fCampaign, "", &lPromo);
    kConcludePromoResult lResult;

    // Called directly because the Assign helper fixes the count at 1. The trigger lines are empty,
    // and the outcome is read from lResult and the document, not from the return value.
    lScenario.fEngine.AssignBenefit(lItem, lBenefit, 3, {}, lScenario.fDocument, kPromoDocumentLines::View(),
                                    /*aSimulateBenefitApplication=*/false, &lResult, Currency::FromInt(1), "", nullptr,
                                    lCase.fAvoidAddItemToChoose);

    EXPECT_EQ(lResult.fItemsToChoose, lCase.fItemsToChoose);
    ASSERT_EQ(lScenario.fDocument.fItemChoices.size(), lCase.fItemChoices);
    if (lCase.fItemChoices) {
      const kPromoDocumentItemToChoose& lChoice = *lScenario.fDocument.fItemChoices[0];
      EXPECT_EQ(lChoice.fItems, (std::vector<std::string>{"P2"}));
      EXPECT_EQ(lChoice.fNrItems, Cur("6")) << "two items for each of three applications";
    }
    // LineDiscounts labels a discount with the promotion and not the line, so the table's "L1:10"
    // serves here just as a sign that a discount is expected.
    EXPECT_EQ(lScenario.LineDiscounts("L1"), *lCase.fDiscounts ? "A:10" : "");
  }
}

// L1 triggered the promotion and is also a benefit line; it carries the discount once.
TEST_F(AssignBenefitTest, SplitOverTriggerAndBenefitLinesTakesEachLineOnce) {
  struct Case {
    const char* fName;
    tkDiscountSplitType fSplit;
    const char* fDiscounts;
  };
  // The benefit covers both lines: 10% of 100 + 100 is 20. Spread over the benefit lines that is
  // 10 each; on the trigger line alone, L1 carries all 20. With both kinds, L1 qualifies twice but
  // is taken once, so the split is again 10 and 10, not three shares.
  const Case kCases[] = {
      {"benefit lines", tkDiscountSplitType::OnlyOnBenefitLines, "L1:10 L2:10"},
      {"trigger lines", tkDiscountSplitType::OnlyOnTriggerLines, "L1:20"},
      {"both", tkDiscountSplitType::BothOnTriggerAndBenefitLines, "L1:10 L2:10"},
  };
  fScenario.Line("L1", "P1", "1", "100");
  fScenario.Line("L2", "P2", "1", "100");
  Benefit().fTarget = tkPromoBenefitTarget::Transaction;
  for (const Case& lCase : kCases) {
    SCOPED_TRACE(lCase.fName);
    for (kPromoDocumentLine* lLine : fScenario.fDocument.fLines) {
      lLine->fDiscounts.clear();
      lLine->fNetAmount = Cur("100");
      // The benefit use recorded by the previous split type is removed too, so every split starts
      // from lines without earlier benefits.
      lLine->fBenefitCumulativeData.clear();
    }
    TriggerUse("L1");
    Benefit().fDiscountSplitType = lCase.fSplit;
    EXPECT_TRUE(Assign({"L1"}));
    EXPECT_EQ(Discounts(), lCase.fDiscounts);
  }
  const std::vector<std::string> lTrace = fScenario.Trace();
  EXPECT_TRUE(HasMessage(lTrace, "[T1]       -> Avoid Add Benefit Line (already present)"));
  EXPECT_TRUE(HasMessage(lTrace,
                         "[T1]  -> Check Benefit Line :  [L2] Product [P2] NetAmount [100] Quantity [1] "
                         "TempCumulativeData [[EMPTY]]"));
}

// O does not cumulate with other promotions and has already given L1 a benefit. With the logic off
// that is ignored and both lines get 10; with it on, L1 is filtered out and L2 alone gets its 10.
TEST_F(AssignBenefitTest, CumulativeLogicOnBenefitsLeavesOutLinesOfConflictingBenefits) {
  ApplyPromoScenario& lScenario = fScenario;
  lScenario.Promo("O", 20, "X", "1");  // another non-cumulative promotion that already gave L1 a benefit
  lScenario.Line("L1", "P1", "1", "100").fBenefitCumulativeData["O"] = Cur("1");
  lScenario.Line("L2", "P2", "1", "100");
  Benefit().fTarget = tkPromoBenefitTarget::Transaction;
  for (const bool lCumulativeLogic : {false, true}) {
    SCOPED_TRACE(lCumulativeLogic);
    for (kPromoDocumentLine* lLine : fScenario.fDocument.fLines) {
      // fBenefitCumulativeData is not cleared here: O's entry on L1 is the conflict under test and
      // must still be there in the second round.
      lLine->fDiscounts.clear();
      lLine->fNetAmount = Cur("100");
    }
    lScenario.fEngine.Loader().SetCumulativeLogicOnBenefit(lCumulativeLogic);
    Assign({});
    EXPECT_EQ(Discounts(), lCumulativeLogic ? "L2:10" : "L1:10 L2:10");
  }
  const std::vector<std::string> lTrace = lScenario.Trace();
  EXPECT_TRUE(HasMessage(lTrace,
                         "[T1] |-> Line [L1] Product [P1] NetAmount [100] Quantity [1] BenefitCumulativeData  "
                         "PROMO[O,1]"));
  EXPECT_TRUE(HasMessage(lTrace, "[T1] AssignBenefit : Document Lines After Cumulative Benefits filter"));
}

// A simulation leaves the lines alone and hands its discounts to the result, numbered across benefits.
TEST_F(AssignBenefitTest, ResultGathersTotalsAndSimulatedDiscounts) {
  fScenario.Line("L1", "P1", "1", "100");
  fScenario.Line("L2", "P2", "1", "50");
  Benefit().fTarget = tkPromoBenefitTarget::Transaction;
  kConcludePromoResult lResult;
  // Two calls into the same result show that it accumulates. Each call yields 10 + 5 = 15 on 100 +
  // 50 = 150, so the totals become 30 and 300.
  EXPECT_TRUE(Assign({}, &lResult, true));
  EXPECT_TRUE(Assign({}, &lResult, true));

  EXPECT_EQ(Discounts(), "");
  EXPECT_EQ(fScenario.fDocument.fLines[0].fNetAmount, Cur("100"));
  EXPECT_EQ(lResult.fDiscountAmount, Cur("30"));
  EXPECT_EQ(lResult.fAmountBeforeDiscount, Cur("300"));
  EXPECT_TRUE(lResult.fBenefitWithDiscount);
  ASSERT_EQ(lResult.fDiscounts.size(), 4u);
  // Index 2 is the first discount of the second call. Its id "3" shows that numbering goes on from
  // the two discounts already in the result.
  EXPECT_EQ(lResult.fDiscounts[2]->fId, "3");
  EXPECT_EQ(lResult.fDiscounts[2]->fRefLineId, "L1");
  EXPECT_EQ(lResult.fDiscounts[3]->fAmount, Cur("5"));
  EXPECT_EQ(lResult.fDiscounts[3]->fSource, "PE");

  // Included lines of an unloaded cluster are none, so this third call grants nothing and must
  // turn the flag from true back to false.
  Benefit().fTargetProductCluster_Code = "NOPE";
  Benefit().fTarget = tkPromoBenefitTarget::Others;
  EXPECT_FALSE(Assign({}, &lResult, true));
  EXPECT_FALSE(lResult.fBenefitWithDiscount) << "one benefit without discount is enough";
}

}  // namespace
}  // namespace promoe
