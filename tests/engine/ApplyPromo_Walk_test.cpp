/*
 * Follows ApplyPromo through a whole walk: the early end when the store has no promotions, the
 * priority groups from high to low, and the handling of a failure. The tests set up definitions
 * and lines first, then call Apply, which builds the solver items before applying them. A
 * concluded promotion lowers the line's net amount and its free quantity, and the expected
 * discounts of later ones follow from that. Where the trace is checked it is read after the walk,
 * because reading it closes the log.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <tuple>

#include "engine/ApplyPromoScenario.h"

namespace promoe {
namespace {

using test::ApplyPromoScenario;
using test::HasMessage;

Currency Cur(const char* aText) { return *Currency::Parse(aText); }

// For messages whose end varies, such as a running time or the details of an error.
bool HasMessageStartingWith(const std::vector<std::string>& aMessages, const std::string& aPrefix) {
  return std::any_of(aMessages.begin(), aMessages.end(),
                     [&](const std::string& aMessage) { return aMessage.starts_with(aPrefix); });
}

TEST(ApplyPromoWalk, StoreWithoutPromotionsLeavesTheDocumentAlone) {
  ApplyPromoScenario lScenario;
  // Offered in S1 and matched by the line below, so the store S9 is what keeps it from applying.
  lScenario.Promo("A", 10, "X", "10");
  lScenario.Line("L1", "P1", "1", "100");
  lScenario.fDocument.fStore = "S9";
  lScenario.fDocument.fChannel = "WEB";
  lScenario.Apply();

  EXPECT_EQ(lScenario.Applied(), "");
  EXPECT_EQ(lScenario.LineDiscounts("L1"), "");
  EXPECT_TRUE(lScenario.fDocument.fPromoDefinitionTriggersInvolved.empty());
  EXPECT_TRUE(lScenario.fDocument.fPromoDefinitionBenefitsInvolved.empty());
  const std::vector<std::string> lTrace = lScenario.Trace();
  const auto lStart = std::find(lTrace.begin(), lTrace.end(),
                                "[T1] XXXXXXXXXXXXXXXXXXXXXX  Start ApplyPromo for Store: S9 and Channel: WEB");
  ASSERT_NE(lStart, lTrace.end());
  // The exact count shows that nothing else is logged after the start, and it makes the two
  // indexes below valid.
  ASSERT_EQ(lTrace.end() - lStart, 3);
  EXPECT_EQ(lStart[1], "[T1] No promo found @Store");
  EXPECT_TRUE(lStart[2].starts_with("[T1] ApplyPromo Completed ") && lStart[2].ends_with(" ms")) << lStart[2];
}

// The higher priority goes first, whatever the codes; the lower one sees what the first confirmed.
TEST(ApplyPromoWalk, PriorityGroupsAreConcludedFromTheHighestDown) {
  struct Case {
    const char* fName;
    int32_t fPriorityOfA;
    const char* fUnitsOfA;  // units of P1 that trigger A once
    int32_t fPriorityOfZ;
    const char* fUnitsOfZ;
    const char* fApplied;
    const char* fConfirmedOfA;
    const char* fConfirmedOfZ;
  };
  // In the first row Z takes two of the three units and 10% of 30 = 3, leaving one unit and a net
  // amount of 27. A then gives 2.7, as one unit is enough for it; in the last row it needs two and
  // is not applied. The second row swaps the roles, which shows that priority and not code order
  // decides.
  const Case kCases[] = {
      {"Z of 10 before A of 5", 5, "1", 10, "2", "Z:3 A:2.7", "1", "2"},
      {"A of 10 before Z of 5", 10, "2", 5, "1", "A:3 Z:2.7", "2", "1"},
      {"one unit left is not enough for A", 5, "2", 10, "2", "Z:3", "0", "2"},
  };
  for (const Case& lCase : kCases) {
    SCOPED_TRACE(lCase.fName);
    ApplyPromoScenario lScenario;
    for (const auto& [lCode, lPriority, lUnits] :
         {std::tuple{"A", lCase.fPriorityOfA, lCase.fUnitsOfA}, std::tuple{"Z", lCase.fPriorityOfZ, lCase.fUnitsOfZ}}) {
      kPromoDefinition& lPromo = lScenario.Promo(lCode, lPriority, "X", "10");
      lPromo.fPromoType = tkPromoType::recursive;
      // Replaces the single unit that Promo sets as the trigger quantity.
      lPromo.fTriggerList[0].fProductsQuantity = Cur(lUnits);
    }
    lScenario.Line("L1", "P1", "3", "30");
    lScenario.Apply();

    EXPECT_EQ(lScenario.Applied(), lCase.fApplied);
    EXPECT_EQ(lScenario.ConfirmedQuantity("L1", "A"), Cur(lCase.fConfirmedOfA));
    EXPECT_EQ(lScenario.ConfirmedQuantity("L1", "Z"), Cur(lCase.fConfirmedOfZ));
    for (const kPromoDocumentLine* lLine : lScenario.fDocument.fLines) EXPECT_TRUE(lLine->fTempCumulativeData.empty());
  }
}

TEST(ApplyPromoWalk, WithoutChoicesEachCandidateIsConcludedInTurn) {
  ApplyPromoScenario lScenario;
  // Added out of code order, so that the expected A, B, C cannot come from the order of insertion.
  for (const char* lCode : {"C", "A", "B"}) {
    kPromoDefinition& lPromo = lScenario.Promo(lCode, 10, "X", "10");
    lPromo.fPromoType = tkPromoType::recursive;
    // Without this limit A would take all three units and leave none for the others.
    lPromo.fTransactionUsageLimit = 1;
  }
  lScenario.Line("L1", "P1", "3", "30");
  lScenario.Apply();

  // 30 gives 3, the remaining 27 gives 2.7 and the remaining 24.3 gives 2.43.
  EXPECT_EQ(lScenario.Applied(), "A:3 B:2.7 C:2.43") << "code order within the group; each sees the lowered amount";
  for (const char* lCode : {"A", "B", "C"}) {
    SCOPED_TRACE(lCode);
    EXPECT_EQ(lScenario.ConfirmedQuantity("L1", lCode), Cur("1")) << "only the limited count's share is confirmed";
  }
  const std::vector<std::string> lTrace = lScenario.Trace();
  EXPECT_TRUE(HasMessage(lTrace, "[T1] CASE 1: Promo Choices not enabled"));
  EXPECT_TRUE(
      HasMessage(lTrace,
                 "[T1] CASE 1 => STEP 1 : Analyzing Promo B [P10] Recurvise [RECURSIVE] Cumulative [0] Strictly "
                 "Not Cumulative [0] CouponTypeUsedToLimitPromo [] Usage Limit Rule [] ForcePromoChoice [0]"));
  EXPECT_TRUE(HasMessage(lTrace, "[T1] Promo applied to this document [A]"));
  EXPECT_TRUE(HasMessage(lTrace,
                         "[T1] Promo Definition Applied [ PROMO [A] Source [PE] Discount Amount [3] Amount "
                         "Before Discount [30]; ]"));
  // Two units are still free for B, but its transaction limit keeps it to one application.
  EXPECT_TRUE(HasMessage(lTrace, "[T1] Promotion B can be applied 1 times."));
  EXPECT_TRUE(HasMessage(lTrace,
                         "[T1]    Cycle the trigger => For each trigger confirm the quantity = trigger quantity * "
                         "Promo count"));
  EXPECT_TRUE(HasMessage(lTrace,
                         "[T1]    |-> Trigger NR [1] [ONPRODUCTQUANTITY] Trigger.ProductsQuantity [1] "
                         "Trigger.ProductsAmount [0] aAnalyzePromoResult.PromoCount [1]"));
  EXPECT_TRUE(HasMessage(lTrace, "[T1] POPULATE Benefits Involved"));
}

TEST(ApplyPromoWalk, InvolvedListsNameTheConfirmedTriggersAndTheBenefitLines) {
  struct Case {
    const char* fName;
    int32_t fTransactionUsageLimit;
    const char* fApplied;
    const char* fQuantity;  // confirmed, involved as trigger and as benefit line
  };
  // A unit costs 10, so five discounted units give 5 and two give 2; a limit of 0 means no limit.
  const Case kCases[] = {
      {"no limit: five applications", 0, "A:5", "5"},
      {"transaction limit 2 of 5", 2, "A:2", "2"},
  };
  for (const Case& lCase : kCases) {
    SCOPED_TRACE(lCase.fName);
    ApplyPromoScenario lScenario;
    kPromoDefinition& lPromo = lScenario.Promo("A", 10, "X", "10");
    lPromo.fPromoType = tkPromoType::recursive;
    lPromo.fTransactionUsageLimit = lCase.fTransactionUsageLimit;
    // One benefit unit per application makes the benefit quantity follow the number of
    // applications.
    lPromo.fBenefitList[0].fNrItems = Cur("1");
    lScenario.Line("L1", "P1", "5", "50");
    // P2 is outside cluster X, so L2 must appear in neither list.
    lScenario.Line("L2", "P2", "1", "10");
    lScenario.Apply();

    EXPECT_EQ(lScenario.Applied(), lCase.fApplied);
    EXPECT_EQ(lScenario.ConfirmedQuantity("L1", "A"), Cur(lCase.fQuantity));
    const kPromoDocument& lDocument = lScenario.fDocument;
    ASSERT_EQ(lDocument.fPromoDefinitionTriggersInvolved.size(), 1u);
    const auto& lTriggers = lDocument.fPromoDefinitionTriggersInvolved[0]->fTriggers;
    ASSERT_EQ(lTriggers.size(), 1u) << "only the line the promotion confirmed";
    EXPECT_EQ(lTriggers[0]->fLineId, "L1");
    EXPECT_EQ(lTriggers[0]->fQuantity, Cur(lCase.fQuantity));
    ASSERT_EQ(lDocument.fPromoDefinitionBenefitsInvolved.size(), 1u);
    const auto& lBenefitLines = lDocument.fPromoDefinitionBenefitsInvolved[0]->fLines;
    ASSERT_EQ(lBenefitLines.size(), 1u);
    EXPECT_EQ(lBenefitLines[0]->fLineId, "L1");
    EXPECT_EQ(lBenefitLines[0]->fQuantity, Cur(lCase.fQuantity));
  }
}

TEST(ApplyPromoWalk, AFailureEndsTheWalkAndKeepsWhatWasConcluded) {
  ApplyPromoScenario lScenario;
  lScenario.fEngine.ProductClusters()["Z"] = {"P9"};
  lScenario.Promo("A", 10, "X", "10");
  lScenario.Promo("B", 5, "Y", "10");
  lScenario.Promo("C", 1, "Z", "10");
  lScenario.Line("L1", "P1", "1", "100");
  // B's calculator overflows when it adds the second line's amount to the first.
  lScenario.Line("L2", "P2", "1", "600000000000000");
  // Either amount fits by itself; both lines carry P2, so B has to add them.
  lScenario.Line("L3", "P2", "1", "600000000000000");
  lScenario.Line("L9", "P9", "1", "100");
  // The exception does not leave Apply: it is logged, the walk ends, and the discount of A,
  // concluded earlier at the higher priority, stays in the document.
  lScenario.Apply();

  EXPECT_EQ(lScenario.Applied(), "A:10") << "B failed; C was never reached";
  EXPECT_EQ(lScenario.LineDiscounts("L1"), "A:10");
  EXPECT_EQ(lScenario.LineDiscounts("L9"), "");
  EXPECT_TRUE(lScenario.fDocument.fPromoDefinitionTriggersInvolved.empty()) << "the involved lists are not built";
  const std::vector<std::string> lTrace = lScenario.Trace();
  EXPECT_TRUE(HasMessageStartingWith(lTrace, "ERROR - [T1] Currency overflow"));
  EXPECT_FALSE(HasMessage(lTrace, "[T1] POPULATE Triggers Involved"));
  // The closing message is written after a failure too.
  EXPECT_TRUE(HasMessageStartingWith(lTrace, "[T1] End ApplyPromo "));
}

}  // namespace
}  // namespace promoe
