/*
 * Runs the engine over small baskets to fix how promotions of equal priority compete, with choices
 * on or off. A table covers the outcomes: the best one is concluded, ties are offered to the host
 * and stop the walk, or a choice already sent back decides. The other two tests look at the
 * contents of an offered choice and at the grouping of a cumulative promotion. Applied and offered
 * promotions are compared as short strings, and in the last two tests trace messages confirm which
 * branch was taken.
 */
#include <gtest/gtest.h>

#include "engine/ApplyPromoScenario.h"

namespace promoe {
namespace {

using test::ApplyPromoScenario;
using test::HasMessage;

Currency Cur(const char* aText) { return *Currency::Parse(aText); }

// Promotions of equal priority 10 over lines L1 (P1, 100) and L2 (P2, 100), and a promotion L of
// priority 5 on a line of its own (L9, P9, 100, 1%) that shows whether the walk went on.
TEST(ApplyPromoChoices, EqualPromotionsAreSplitSimulatedAndDepured) {
  struct Promo {
    const char* fCode;
    const char* fCluster;  // X: L1, Y: L2
    const char* fPercentage;
    bool fForcePromoChoice = false;
  };
  struct Case {
    const char* fName;
    bool fEnablePromoChoices;
    std::vector<Promo> fPromos;
    const char* fHostChoice;  // definition the host's choice names; empty for none
    const char* fApplied;
    const char* fChoices;
  };
  // The amounts are percentages of 100, so 8 beats 5 and 8 against 8 is a tie. L:1 at the end of
  // fApplied shows that the walk reached priority 5; where choices are offered it is missing. With
  // choices disabled A comes first and uses the only unit of L1, which leaves nothing for B.
  const Case kCases[] = {
      {"common line, 5 and 8: the better one", true, {{"A", "X", "5"}, {"B", "X", "8"}}, "", "B:8 L:1", ""},
      {"no common line: a group each, the last first", true, {{"A", "X", "5"}, {"B", "Y", "8"}}, "", "B:8 A:5 L:1", ""},
      {"8 and 8: both offered, the walk stops", true, {{"A", "X", "8"}, {"B", "X", "8"}}, "", "", "1:A:8 2:B:8"},
      {"10, 10 and 20: the best only",
       true,
       {{"A", "X", "10"}, {"B", "X", "10"}, {"C", "X", "20"}},
       "",
       "C:20 L:1",
       ""},
      {"host's choice names one of the equals", true, {{"A", "X", "8"}, {"B", "X", "8"}}, "B", "B:8 L:1", ""},
      {"host's choice names none: all compete", true, {{"A", "X", "8"}, {"B", "X", "8"}}, "Q", "", "2:A:8 3:B:8"},
      {"choices disabled: each in turn", false, {{"A", "X", "5"}, {"B", "X", "8"}}, "", "A:5 L:1", ""},
      {"forced: neither split nor depured", true, {{"A", "X", "5", true}, {"B", "Y", "8"}}, "", "", "1:A:5 2:B:8"},
      {"forced turns choices on", false, {{"A", "X", "5", true}, {"B", "Y", "8"}}, "", "", "1:A:5 2:B:8"},
      {"forced, the host chose B", true, {{"A", "X", "5", true}, {"B", "Y", "8"}}, "B", "B:8 L:1", ""},
      {"forced alone: offered, the walk stops", false, {{"A", "X", "5", true}}, "", "", "1:A:5"},
      {"forced alone and chosen: concluded", false, {{"A", "X", "5", true}}, "A", "A:5 L:1", ""},
  };
  for (const Case& lCase : kCases) {
    SCOPED_TRACE(lCase.fName);
    ApplyPromoScenario lScenario;
    lScenario.fEngine.Loader().SetEnablePromoChoices(lCase.fEnablePromoChoices);
    // P9 is in none of the sample clusters, so L is the promotion that triggers on L9.
    lScenario.fEngine.ProductClusters()["Z"] = {"P9"};
    for (const Promo& lPromo : lCase.fPromos)
      lScenario.Promo(lPromo.fCode, 10, lPromo.fCluster, lPromo.fPercentage).fForcePromoChoice =
          lPromo.fForcePromoChoice;
    lScenario.Promo("L", 5, "Z", "1");
    lScenario.Line("L1", "P1", "1", "100");
    lScenario.Line("L2", "P2", "1", "100");
    lScenario.Line("L9", "P9", "1", "100");
    // The choice must be in the document before Apply. It takes the first place, so choices the
    // engine adds are numbered from 2, as in the row where Q matches no candidate.
    if (*lCase.fHostChoice) lScenario.HostChoice(lCase.fHostChoice);
    lScenario.Apply();

    EXPECT_EQ(lScenario.Applied(), lCase.fApplied);
    EXPECT_EQ(lScenario.Choices(), lCase.fChoices);
    if (*lCase.fHostChoice) {
      ASSERT_FALSE(lScenario.fDocument.fPromoChoices.empty());
      EXPECT_EQ(lScenario.fDocument.fPromoChoices[0]->fSource, "POS") << "the host's choice stays first";
    }
    // Candidates that were offered or rejected were analysed too, so their tentative use has to be
    // gone from the lines whatever the outcome.
    for (const kPromoDocumentLine* lLine : lScenario.fDocument.fLines) EXPECT_TRUE(lLine->fTempCumulativeData.empty());
  }
}

TEST(ApplyPromoChoices, OfferedChoicesCarryWhatTheyWouldGive) {
  ApplyPromoScenario lScenario;
  lScenario.fEngine.Loader().SetEnablePromoChoices(true);
  // A gives 8 on L1 alone and B gives 4 on each of two lines; the equal totals of 8 make the
  // engine offer both.
  lScenario.Promo("A", 10, "X", "8");
  lScenario.Promo("B", 10, "ALL", "4");
  lScenario.Line("L1", "P1", "1", "100");
  lScenario.Line("L2", "P2", "1", "100");
  lScenario.Apply();

  const kPromoDocument& lDocument = lScenario.fDocument;
  ASSERT_EQ(lScenario.Choices(), "1:A:8 2:B:8");
  // Index 1 is B, which spreads over two lines; no host choice precedes the offers here.
  const kPromoDocumentChoice& lChoice = *lDocument.fPromoChoices[1];
  EXPECT_EQ(lChoice.fCampaign, "C1");
  EXPECT_EQ(lChoice.fSalesPromo, "SPB");
  ASSERT_EQ(lChoice.fDiscounts.size(), 2u);
  for (size_t lIndex = 0; lIndex < 2; ++lIndex) {
    SCOPED_TRACE(lIndex);
    const kPromoDocumentDiscount& lDiscount = *lChoice.fDiscounts[lIndex];
    EXPECT_EQ(lDiscount.fId, std::to_string(lIndex + 1));
    EXPECT_EQ(lDiscount.fRefLineId, lIndex == 0 ? "L1" : "L2");
    EXPECT_EQ(lDiscount.fAmount, Cur("4"));
    EXPECT_EQ(lDiscount.fSource, "PE");
  }
  EXPECT_TRUE(lDocument.fPromoDefinitionApplied.empty());
  for (const kPromoDocumentLine* lLine : lDocument.fLines) {
    EXPECT_TRUE(lLine->fDiscounts.empty()) << "a simulation writes nothing on the lines";
    EXPECT_TRUE(lLine->fCumulativeData.empty());
  }
  // Trace closes the log, so it is read once, after the last call whose messages matter.
  const std::vector<std::string> lTrace = lScenario.Trace();
  for (const char* lMessage : {
           "[T1] CASE 2: More promos with the same priority",
           "[T1]     -> Promo [A] Vs [B] => Cumulative [false]",
           "[T1] ** SPLIT RESULT => FROM 1 GROUP OF 2 PROMOS [A,B,] => TO 1 GROUPS ****",
           "[T1] CASE 3.2 => STEP 2: End Depure promo not convenitent => AllBenefitsWithDiscount [1] "
           "BestDiscountAmount "
           "[8] lPromoConcludedResultsToRemove.Count [0]",
           "[T1] CASE 3.2.2: BREAK the cycle on promos",
       })
    EXPECT_TRUE(HasMessage(lTrace, lMessage)) << lMessage;
}

// A promotion that may cumulate with every other triggerable one of its group forms a group of its own,
// handled before the base group; the base group then competes for what it left.
TEST(ApplyPromoChoices, CumulativePromotionFormsItsOwnGroupFirst) {
  struct Case {
    const char* fName;
    bool fCumulative;
    const char* fApplied;
    const char* fGroups;
  };
  // A takes 10% of 200, which is 20, and leaves 180. Apart from the others, it lets C follow with
  // 8% of 180 = 14.4, better than B's 9. In one group the discounts of 20, 10 and 16 compete and A
  // alone is concluded.
  const Case kCases[] = {
      {"cumulative A apart", true, "A:20 C:14.4",
       "[T1] ** SPLIT RESULT => FROM 1 GROUP OF 3 PROMOS [A,B,C,] => TO 2 GROUPS ****"},
      {"A competes with the others", false, "A:20",
       "[T1] ** SPLIT RESULT => FROM 1 GROUP OF 3 PROMOS [A,B,C,] => TO 1 GROUPS ****"},
  };
  for (const Case& lCase : kCases) {
    SCOPED_TRACE(lCase.fName);
    ApplyPromoScenario lScenario;
    lScenario.fEngine.Loader().SetEnablePromoChoices(true);
    // A takes one of the two units and ten percent of the line.
    kPromoDefinition& lPromoA = lScenario.Promo("A", 10, "X", "10");
    lPromoA.fPromoType = tkPromoType::recursive;
    // Two units would allow two applications; the limit of one leaves a unit free for the base
    // group.
    lPromoA.fTransactionUsageLimit = 1;
    lPromoA.fCumulateWithOtherPromos = lCase.fCumulative;
    lScenario.Promo("B", 10, "X", "5");
    lScenario.Promo("C", 10, "X", "8");
    lScenario.Line("L1", "P1", "2", "200");
    lScenario.Apply();

    EXPECT_EQ(lScenario.Applied(), lCase.fApplied);
    EXPECT_EQ(lScenario.ConfirmedQuantity("L1", "A"), Cur("1"));
    const std::vector<std::string> lTrace = lScenario.Trace();
    EXPECT_TRUE(HasMessage(lTrace, lCase.fGroups));
    EXPECT_EQ(HasMessage(lTrace,
                         "[T1]     -> Promo [A] => Is Cumulative with all the promos group => Remove and Insert "
                         "in new group"),
              lCase.fCumulative);
  }
}

}  // namespace
}  // namespace promoe
