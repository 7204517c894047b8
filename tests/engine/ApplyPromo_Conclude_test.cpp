/*
 * Drives the conclusion of a single promotion directly, without the whole ApplyPromo run. Each
 * test indexes the product clusters, analyses the promotion, changes the analysis by hand and then
 * concludes it. What comes out is checked in four places: the returned result, the analysis, the
 * document and the trace. The trace is read last, because reading it detaches and closes the log.
 */
#include <gtest/gtest.h>

#include "engine/ApplyPromoScenario.h"
#include "evaluation/kPromoSolverSub2Item.h"

namespace promoe {
namespace {

using test::ApplyPromoScenario;
using test::HasMessage;

Currency Cur(const char* aText) { return *Currency::Parse(aText); }

// A promotion under a usage-limit rule that allows a number of applications: the conclusion takes the
// answer of the analysis as it stands when the promotion is concluded.
TEST(ConcludePromo, UsageLimitRuleNumberGatesAndCountsTheConclusion) {
  // The expected values show where a discount ends up: a real conclusion writes it on the line and
  // leaves the result's list empty, while a simulated one keeps it in the result and leaves the
  // line alone.
  struct Case {
    const char* fName;
    int32_t fRemainingNr;
    bool fSimulate;
    bool fBenefitsApplied;
    const char* fApplied;
    int32_t fRemainingNrAfter;
    const char* fConfirmed;
    const char* fLineDiscounts;
    size_t fResultDiscounts;
  };
  const Case kCases[] = {
      {"none left: nothing concluded", 0, false, false, "", 0, "0", "", 0},
      {"one left: concluded and counted", 1, false, true, "A:10", 0, "1", "A:10", 0},
      {"one left, simulated: nothing changes", 1, true, true, "", 1, "0", "", 1},
  };
  for (const Case& lCase : kCases) {
    SCOPED_TRACE(lCase.fName);
    ApplyPromoScenario lScenario;
    kPromoDefinition& lPromo = lScenario.Promo("A", 10, "X", "10");
    lPromo.fUsageLimitRule_Code = "R1";
    lPromo.fTransactionUsageLimit = 1;  // not consulted under a rule
    lScenario.Line("L1", "P1", "1", "100");
    const kPromoSolverSub2Item lItem(lScenario.fCampaign, "", &lPromo);
    lScenario.fEngine.IndexProductClusters();
    const auto lAnalysis = lScenario.fEngine.AnalyzePromo(lScenario.fDocument, lItem);
    ASSERT_TRUE(lAnalysis->fPromoTriggerable);
    // The limit is put in after the analysis, so the conclusion can only know it from here. The 50
    // is the discount amount still allowed; 10% of 100 uses 10 of it, which gives the 40 expected
    // below.
    lAnalysis->fPromoUsageLimit = std::make_unique<tZR_PromoUsageLimit>(
        tZR_PromoUsageLimit{true, true, lCase.fRemainingNr, true, Cur("50"), false, Currency()});

    const auto lResult = lScenario.fEngine.ConcludePromo(lScenario.fDocument, lItem, *lAnalysis, lCase.fSimulate,
                                                         /*aAvoidAddItemToChoose=*/false);
    // Cleared before the line's confirmed quantity is read: 1 after a real conclusion, 0 after a
    // simulated one.
    lAnalysis->ClearTempCumulativeData();

    EXPECT_EQ(lResult->fBenefitsApplied, lCase.fBenefitsApplied);
    EXPECT_EQ(lScenario.Applied(), lCase.fApplied);
    EXPECT_EQ(lAnalysis->fPromoUsageLimit->fRemainingNr, lCase.fRemainingNrAfter);
    EXPECT_EQ(lScenario.ConfirmedQuantity("L1", "A"), Cur(lCase.fConfirmed));
    EXPECT_EQ(lScenario.LineDiscounts("L1"), lCase.fLineDiscounts);
    EXPECT_EQ(lResult->fDiscounts.size(), lCase.fResultDiscounts);
    if (!lScenario.fDocument.fPromoDefinitionApplied.empty()) {
      const kPromoDocumentPromoApplied& lApplied = *lScenario.fDocument.fPromoDefinitionApplied[0];
      EXPECT_EQ(lApplied.fUsageLimitRule, "R1");
      EXPECT_EQ(lApplied.fAmountBeforeDiscount, Cur("100"));
      EXPECT_EQ(lApplied.fRemainingDiscountAmount, Cur("40")) << "what the rule allows after this discount";
    }
    const std::vector<std::string> lTrace = lScenario.Trace();
    // The trace shows the number as it was before the conclusion counted itself, hence
    // fRemainingNr and not fRemainingNrAfter.
    EXPECT_TRUE(HasMessage(lTrace, "[T1] PromoUsageLimit RemainingNr [" + std::to_string(lCase.fRemainingNr) + "]"));
    EXPECT_TRUE(HasMessage(
        lTrace, "[T1] Promotion A can be applied " + std::string(lCase.fRemainingNr ? "1" : "0") + " times."));
  }
}

TEST(ConcludePromo, ProductCountsAreRaisedToOneApplication) {
  ApplyPromoScenario lScenario;
  kPromoDefinition& lPromo = lScenario.Promo("A", 10, "X", "10");
  lScenario.Line("L1", "P1", "1", "100");
  const kPromoSolverSub2Item lItem(lScenario.fCampaign, "", &lPromo);
  lScenario.fEngine.IndexProductClusters();
  const auto lAnalysis = lScenario.fEngine.AnalyzePromo(lScenario.fDocument, lItem);
  // The analysis found the promotion triggerable on P1; zeroing its counts afterwards makes the
  // conclusion raise them itself. A count of 0 becomes 1, while P2's 3 stays, so 1 is a floor and
  // not a fixed value.
  lAnalysis->fPromoCount = 0;
  lAnalysis->fPromoCountByProduct = {{"P1", 0}, {"P2", 3}};

  lScenario.fEngine.ConcludePromo(lScenario.fDocument, lItem, *lAnalysis, /*aSimulateBenefitApplication=*/false,
                                  /*aAvoidAddItemToChoose=*/false);

  EXPECT_EQ(lAnalysis->fPromoCount, 1);
  EXPECT_EQ(lAnalysis->fPromoCountByProduct, (std::map<std::string, int32_t>{{"P1", 1}, {"P2", 3}}));
  EXPECT_EQ(lScenario.Applied(), "A:10");
  const std::vector<std::string> lTrace = lScenario.Trace();
  EXPECT_TRUE(HasMessage(lTrace, "[T1] Promotion A possible application times by Product :"));
  EXPECT_TRUE(HasMessage(lTrace, "[T1] |-> Product [P1] = [1]"));
  EXPECT_TRUE(HasMessage(lTrace,
                         "[T1] Promotion A => Result.BenefitsApplied [1] Result.DiscountAmount [10] "
                         "Result.BenefitWithDiscount [1]"));
}

}  // namespace
}  // namespace promoe
