/*
 * Checks the answers EvaluationLines gives during one evaluation: which lines a definition may
 * use, which of them lie in a product cluster, which definition a code names, which codes count as
 * applied and how much of a line is still free. Each test fills the fixture's basket and catalogue
 * first and then builds the object from the cluster index, the definition list and the document's
 * lines. Several tests ask in two rounds or change the data between questions, so that an answer
 * kept from earlier is checked as well as a fresh one. Where a direct computation exists, its
 * result is compared too.
 */
#include "evaluation/EvaluationLines.h"

#include <gtest/gtest.h>

#include <span>
#include <string>
#include <vector>

#include "EngineTestSupport.h"
#include "evaluation/LineUseTracking.h"
#include "evaluation/PromoEnabledLines.h"

namespace promoe::test {
namespace {

class EvaluationLinesTest : public EngineFixture {
 protected:
  // Joins the ids in list order, so a comparison also fails on a wrong order; an empty list gives
  // "".
  static std::string Ids(std::span<kPromoDocumentLine* const> aLines) {
    std::string lIds;
    for (const kPromoDocumentLine* lLine : aLines) lIds += (lIds.empty() ? "" : " ") + lLine->fId;
    return lIds;
  }
};

// The lists are kept per evaluation: a definition asking after another must get its own lines.
TEST_F(EvaluationLinesTest, EnabledSaleLinesPerDefinition) {
  struct Case {
    const char* name;
    const char* listedOnL2;  // a promotion the host assigns to line L2, or none
    bool l3InPromotion;      // L3 carries ItemInPromotion "TRUE"
    const char* expectedA;   // definition A, promotion items allowed
    const char* expectedB;   // definition B, promotion items excluded
    const char* expectedC;   // definition C, promotion items allowed, asked after B
  };
  // An assigned line belongs to its promotion alone, and that promotion sees no other line. In the
  // last case B gets just L2, while A and C share L1 and L3; B's exclusion of promotion items
  // would drop L3 anyway.
  const Case kCases[] = {
      {"no assignment", "", false, "L1 L2 L3", "L1 L2 L3", "L1 L2 L3"},
      {"promotion item left out for B only", "", true, "L1 L2 L3", "L1 L2", "L1 L2 L3"},
      {"A on its selected line", "A", false, "L2", "L1 L3", "L1 L3"},
      {"B on its selected line", "B", true, "L1 L3", "L2", "L1 L3"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    // Definition replaces the catalogue entry of the same code, but lines would pile up, so the
    // basket is emptied before each case.
    fDocument.fLines.Clear();
    Line("L1", "P1", "1");
    Line("L2", "P2", "1").fPromoDefinitionCodes =
        c.listedOnL2[0] ? std::vector<std::string>{c.listedOnL2} : std::vector<std::string>{};
    Line("L3", "P3", "1").fAttributes.Set("ItemInPromotion", c.l3InPromotion ? "TRUE" : "false");
    // A coupon line is not a sale line, so L4 appears in none of the expected lists.
    CouponLine("L4", "CPN", "1");
    kPromoDefinition& lA = Definition("A");
    kPromoDefinition& lB = Definition("B");
    lB.fExcludePromoItems = true;
    const kPromoDefinition& lC = Definition("C");
    EvaluationLines lLines(fEngine.ProductClusterIndex(), fEngine.PromoDefinitionList(), fDocument.fLines);
    // In the second round each definition is asked again after the two others, which would show a
    // list overwritten by a later question.
    for (int lRound = 0; lRound < 2; ++lRound) {
      using Expected = std::pair<const kPromoDefinition*, const char*>;
      for (const auto& [lDefinition, lExpected] :
           {Expected{&lA, c.expectedA}, {&lB, c.expectedB}, {&lC, c.expectedC}}) {
        SCOPED_TRACE(lDefinition->fCode);
        const EvaluationLines::EnabledLineSet& lEnabled = lLines.EnabledLines(*lDefinition);
        bool lOnSelectedLines = false;
        // The direct function works out the same list without the index and reports through its
        // last argument whether the definition is bound to selected lines.
        const kPromoDocumentLines lExpectedLines = GetPromoEnabledLines(
            fDocument.fLines, lDefinition->fCode, lDefinition->fExcludePromoItems, lOnSelectedLines);
        EXPECT_EQ(Ids(lEnabled.fLines), Ids(std::vector(lExpectedLines.begin(), lExpectedLines.end())));
        EXPECT_EQ(lEnabled.fOnSelectedLines, lOnSelectedLines);
        EXPECT_EQ(Ids(lLines.EnabledSaleLines(*lDefinition)), lExpected);
      }
    }
  }
}

// A line given a benefit by a promotion that does not cumulate with D is not one D may give a benefit on.
TEST_F(EvaluationLinesTest, BenefitLinesSkipConflictingBenefitUse) {
  const kPromoDefinition& lD = Definition("D");
  // OTHER is in the catalogue and D does not cumulate, so OTHER's benefit on TAKEN shuts D out of
  // that line.
  Definition("OTHER").fGroup_Code = "G";
  Line("FREE", "P1", "1");
  Line("TAKEN", "P1", "1").fBenefitCumulativeData["OTHER"] = Cur("1");
  Line("OWN", "P1", "1").fBenefitCumulativeData["D"] = Cur("1");
  // No definition has the code GONE, so its use cannot conflict and the line stays available, as
  // does OWN, where the benefit is D's own.
  Line("UNKNOWN", "P1", "1").fBenefitCumulativeData["GONE"] = Cur("1");
  EvaluationLines lLines(fEngine.ProductClusterIndex(), fEngine.PromoDefinitionList(), fDocument.fLines);
  const std::vector<kPromoDocumentLine*> lAll(fDocument.fLines.begin(), fDocument.fLines.end());
  EXPECT_EQ(Ids(GetPromoEnabledBenefitLines(lAll, lD, lLines)), "FREE OWN UNKNOWN");
}

TEST_F(EvaluationLinesTest, ProductClusterAnswersMatchTheEngine) {
  ProductCluster("X", {"P1", "P2"});
  ProductCluster("Y", {"P3"});
  // The lower-case code must still match P1 of cluster X: product codes are compared without
  // regard to case.
  kPromoDocumentLine& lLine1 = Line("L1", "p1", "1");
  kPromoDocumentLine& lLine3 = Line("L3", "P3", "1");
  kPromoDocumentLine lOutside;  // not a line of the document
  lOutside.fCode = "P2";
  // Clusters must be indexed before their numbers are asked for; the numbers used below come from
  // this index.
  fEngine.IndexProductClusters();
  EvaluationLines lLines(fEngine.ProductClusterIndex(), fEngine.PromoDefinitionList(), fDocument.fLines);
  const ClusterMembershipIndex& lIndex = fEngine.ProductClusterIndex();
  // No cluster Z exists. Its number must still be usable in a question, and the answer is that the
  // line is not in it.
  const ProductClusterNumber lX = lIndex.ClusterNumber("X"), lY = lIndex.ClusterNumber("Y"),
                             lMissing = lIndex.ClusterNumber("Z");
  for (int lRound = 0; lRound < 2; ++lRound) {
    EXPECT_TRUE(lLines.IsInProductCluster(lLine1, lX));
    EXPECT_FALSE(lLines.IsInProductCluster(lLine1, lY));
    EXPECT_FALSE(lLines.IsInProductCluster(lLine3, lX));
    EXPECT_TRUE(lLines.IsInProductCluster(lLine3, lY));
    EXPECT_FALSE(lLines.IsInProductCluster(lLine3, lMissing));
    // A line outside the document has no position in it, yet it is answered by its product code.
    EXPECT_TRUE(lLines.IsInProductCluster(lOutside, lX));
  }
}

// The lines of a cluster are those the line-by-line question keeps from the definition's sale lines:
// another cluster's, a coupon whose code the cluster lists, lines a definition may not see, asked in turn.
TEST_F(EvaluationLinesTest, EnabledSaleLinesInClusterAreTheFilteredSaleLines) {
  ProductCluster("X", {"P1", "P2", "CPN"});
  ProductCluster("Y", {"P3"});
  Line("L1", "p1", "1");
  // Binds L2 to S: the other definitions lose the line, and S loses all the others.
  Line("L2", "P3", "1").fPromoDefinitionCodes = {"S"};
  Line("L3", "P2", "1").fAttributes.Set("ItemInPromotion", "TRUE");
  CouponLine("L4", "CPN", "1");
  Line("L5", "P1", "1");
  const kPromoDefinition& lA = Definition("A");
  kPromoDefinition& lB = Definition("B");
  lB.fExcludePromoItems = true;
  const kPromoDefinition& lS = Definition("S");
  fEngine.IndexProductClusters();
  EvaluationLines lLines(fEngine.ProductClusterIndex(), fEngine.PromoDefinitionList(), fDocument.fLines);
  const ClusterMembershipIndex& lIndex = fEngine.ProductClusterIndex();
  struct Case {
    const kPromoDefinition& definition;
    const char* cluster;
    const char* expected;
  };
  // S finds nothing in X because its one line, L2, holds P3. A finds nothing in Y because L2 is
  // the only line with P3 and is kept for S. B misses L3 as a promotion item. The last two cases
  // repeat earlier questions after others have come between.
  const Case kCases[] = {
      {lA, "X", "L1 L3 L5"}, {lB, "X", "L1 L5"}, {lS, "X", ""},      {lS, "Y", "L2"},
      {lA, "Y", ""},         {lA, "Z", ""},      {lB, "X", "L1 L5"}, {lA, "X", "L1 L3 L5"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.definition.fCode + " in " + c.cluster);
    const ProductClusterNumber lCluster = lIndex.ClusterNumber(c.cluster);
    // The slow way to the same list: take the definition's sale lines and ask about each one,
    // keeping their order.
    std::vector<kPromoDocumentLine*> lFiltered;
    for (kPromoDocumentLine* lLine : lLines.EnabledSaleLines(c.definition))
      if (lLines.IsInProductCluster(*lLine, lCluster)) lFiltered.push_back(lLine);
    EXPECT_EQ(Ids(lLines.EnabledSaleLinesInCluster(c.definition, lCluster)), c.expected);
    EXPECT_EQ(Ids(lFiltered), c.expected);
  }
}

TEST_F(EvaluationLinesTest, LinesOfTheSameIdShareThePositionOfTheFirst) {
  const kPromoDocumentLine& lA = Line("A", "P1", "1");
  const kPromoDocumentLine& lB = Line("B", "P1", "1");
  const kPromoDocumentLine& lA2 = Line("A", "P2", "1");
  EvaluationLines lLines(fEngine.ProductClusterIndex(), fEngine.PromoDefinitionList(), fDocument.fLines);
  // Sharing a position does not merge lines: the count stays 3 although only positions 0 and 1 are
  // given out.
  EXPECT_EQ(lLines.Count(), 3u);
  EXPECT_EQ(lLines.SameIdPosition(lA), 0u);
  EXPECT_EQ(lLines.SameIdPosition(lB), 1u);
  EXPECT_EQ(lLines.SameIdPosition(lA2), 0u);
  const kPromoDocumentLine lOutside;
  // A line that is not in the document has no position, and asking for one throws instead of
  // returning some default.
  EXPECT_THROW(lLines.SameIdPosition(lOutside), std::logic_error);
}

// Asked with codes from use entries that are freed during the evaluation: the index must not keep them.
TEST_F(EvaluationLinesTest, FindsDefinitionsByCode) {
  const kPromoDefinition& lA = Definition("A");
  EvaluationLines lLines(fEngine.ProductClusterIndex(), fEngine.PromoDefinitionList(), fDocument.fLines);
  for (int lRound = 0; lRound < 2; ++lRound) {
    // Each argument is a temporary destroyed at the end of its statement, so the second round asks
    // with new strings. Definition codes are case-sensitive: "a" does not find A.
    EXPECT_EQ(lLines.Find(std::string("A")), &lA);
    EXPECT_EQ(lLines.Find(std::string("a")), nullptr);
    EXPECT_EQ(lLines.Find(std::string("MISSING")), nullptr);
  }
}

// A use entry freed and another made in its place bring a new code at the address of the old one.
TEST_F(EvaluationLinesTest, FindsTheCodeNowAtAnAddressAskedAboutBefore) {
  const kPromoDefinition& lA = Definition("A");
  const kPromoDefinition& lB = Definition("B");
  EvaluationLines lLines(fEngine.ProductClusterIndex(), fEngine.PromoDefinitionList(), fDocument.fLines);
  // The same string object is reassigned throughout, so its address stays while its text changes.
  // An answer remembered by address alone would return A's definition for "B".
  std::string lCode = "A";
  EXPECT_EQ(lLines.Find(lCode), &lA);
  lCode = "B";
  EXPECT_EQ(lLines.Find(lCode), &lB);
  lCode = "MISSING";
  EXPECT_EQ(lLines.Find(lCode), nullptr);
  lCode = "A";
  EXPECT_EQ(lLines.Find(lCode), &lA);
}

// The applied list grows between candidates, its strings move as it grows, and a host-side code the
// catalogue lacks still counts as applied.
TEST_F(EvaluationLinesTest, AppliedCodesFollowTheGrowingList) {
  Definition("A");
  Definition("B");
  // One object serves all the cases, so it has to follow the list both as it grows from one code
  // to three and as it shrinks back to one.
  EvaluationLines lLines(fEngine.ProductClusterIndex(), fEngine.PromoDefinitionList(), fDocument.fLines);
  std::vector<std::string> lApplied;
  struct Case {
    const char* fName;
    std::vector<std::string> fApplied;
    std::vector<std::pair<const char*, bool>> fAsked;
  };
  const Case kCases[] = {
      {"nothing applied", {}, {{"A", false}, {"GONE", false}}},
      {"one applied", {"A"}, {{"A", true}, {"a", false}, {"B", false}}},
      {"grown, the catalogue lacking one", {"A", "GONE", "B"}, {{"A", true}, {"B", true}, {"GONE", true}}},
      {"started again", {"B"}, {{"A", false}, {"B", true}, {"GONE", false}}},
  };
  for (const Case& lCase : kCases) {
    SCOPED_TRACE(lCase.fName);
    // Assigns into the same vector, as a list that lives through the evaluation would change.
    // After the last case A and GONE must no longer count as applied.
    lApplied = lCase.fApplied;
    for (const auto& [lCode, lExpected] : lCase.fAsked)
      EXPECT_EQ(lLines.IsApplied(lApplied, lCode), lExpected) << lCode;
  }
}

// For a non-cumulative definition the index answers from the line's totals; it must answer as a scan
// of the entries does, and again after the entries change.
TEST_F(EvaluationLinesTest, CumulationRuleFromTotalsAnswersAsTheScan) {
  struct Use {
    const char* fCode;
    bool fConfirmed;
    const char* fQuantity;
    const char* fValue;
  };
  struct Case {
    const char* fName;
    bool fStrictlyNotCumulative;
    std::vector<Use> fUses;
    const char* fQuantity;  // of 10
    const char* fAmount;    // of 100
  };
  // The second case takes 2 + 3 from 10 and 20 + 5 from 100, leaving 5 and 75. In the fifth, 16
  // units are used of 10, and the result stops at 0. A strictly non-cumulative D gets nothing once
  // another known definition has confirmed use; tentative use is just subtracted, giving 9 and 99.
  const Case kCases[] = {
      {"no use", false, {}, "10", "100"},
      {"others' tentative and confirmed use", false, {{"B", false, "2", "20"}, {"C", true, "3", "5"}}, "5", "75"},
      {"own use left out", false, {{"D", false, "4", "40"}, {"D", true, "1", "1"}, {"B", true, "1", "2"}}, "9", "98"},
      {"a code the catalogue lacks is left out", false, {{"GONE", true, "5", "50"}, {"B", false, "1", "1"}}, "9", "99"},
      {"never below zero", false, {{"B", false, "8", "80"}, {"C", true, "8", "80"}}, "0", "0"},
      {"strictly: another's confirmed use", true, {{"B", false, "1", "1"}, {"C", true, "1", "1"}}, "0", "0"},
      {"strictly: its own confirmed use does not", true, {{"B", false, "1", "1"}, {"D", true, "1", "1"}}, "9", "99"},
      {"strictly: a lacking code's confirmed use does not", true, {{"GONE", true, "1", "1"}}, "10", "100"},
  };
  for (const Case& lCase : kCases) {
    SCOPED_TRACE(lCase.fName);
    fEngine.PromoDefinitionList().clear();
    fDocument.fLines.Clear();
    kPromoDefinition& lD = Definition("D");
    lD.fStrictlyNotCumulative = lCase.fStrictlyNotCumulative;
    Definition("B");
    Definition("C");
    kPromoDocumentLine& lLine = Line("L1", "P1", "10", "100");
    EvaluationLines lLines(fEngine.ProductClusterIndex(), fEngine.PromoDefinitionList(), fDocument.fLines);
    // Asks each question twice: through the index, which may use the line's totals, and through
    // the definition list, which scans the entries. Both must give the same figure.
    const auto Expect = [&](const char* aQuantity, const char* aAmount) {
      EXPECT_EQ(GetLineQuantity(lLine, lD, lLines), Cur(aQuantity));
      EXPECT_EQ(GetLineNetAmount(lLine, lD, lLines), Cur(aAmount));
      EXPECT_EQ(GetLineQuantity(lLine, lD, fEngine.PromoDefinitionList()), Cur(aQuantity));
      EXPECT_EQ(GetLineNetAmount(lLine, lD, fEngine.PromoDefinitionList()), Cur(aAmount));
    };
    // Asking before there is any use lets the index form its totals early, so the entries written
    // next must make it form them anew.
    Expect("10", "100");
    for (const Use& lUse : lCase.fUses)
      (lUse.fConfirmed ? lLine.fCumulativeData : lLine.fTempCumulativeData)[lUse.fCode] = {
          Cur(lUse.fQuantity), Cur(lUse.fValue), {1}};
    Expect(lCase.fQuantity, lCase.fAmount);
    const kPromoDocumentLineCumulativeData lSaved = lLine.fTempCumulativeData;
    // B now uses the whole line, 10 units and 100 in value, so nothing is left for D in any of the
    // cases.
    AddLineQuantityUse(lLine, "B", 2, Cur("10"));
    AddLineAmountUse(lLine, "B", 2, Cur("100"));
    Expect("0", "0");
    // Puts the earlier entries back by assigning the whole map, without the functions that add
    // use; the totals must follow this too.
    lLine.fTempCumulativeData = lSaved;
    Expect(lCase.fQuantity, lCase.fAmount);
    lLine.fTempCumulativeData.clear();
    lLine.fCumulativeData.clear();
    Expect("10", "100");
  }
}

// A cumulative definition without exceptions gives its benefit beside every other promotion's.
TEST_F(EvaluationLinesTest, BenefitLinesOfACumulativeDefinitionAreAllTheLines) {
  kPromoDefinition& lD = Definition("D");
  // D's own setting is enough here: OTHER is left non-cumulative, and its benefit on TAKEN still
  // does not shut D out.
  lD.fCumulateWithOtherPromos = true;
  Definition("OTHER");
  Line("FREE", "P1", "1");
  Line("TAKEN", "P1", "1").fBenefitCumulativeData["OTHER"] = Cur("1");
  Line("OWN", "P1", "1").fBenefitCumulativeData["D"] = Cur("1");
  EvaluationLines lLines(fEngine.ProductClusterIndex(), fEngine.PromoDefinitionList(), fDocument.fLines);
  const std::vector<kPromoDocumentLine*> lAll(fDocument.fLines.begin(), fDocument.fLines.end());
  EXPECT_EQ(Ids(GetPromoEnabledBenefitLines(lAll, lD, lLines)), "FREE TAKEN OWN");
  // The exception is added after the index has already answered for D, and the next call must
  // respect it: TAKEN drops out, while OWN stays because its benefit is D's.
  lD.fCumulateExceptions.push_back({"", "OTHER"});
  EXPECT_EQ(Ids(GetPromoEnabledBenefitLines(lAll, lD, lLines)), "FREE OWN");
}

}  // namespace
}  // namespace promoe::test
