/*
 * Checks how the engine turns the use recorded on document lines into two lists on the document,
 * one of triggers and one of benefits, grouped by promotion. The test writes applied promotions
 * and their use straight into the document, with no analysis first, calls both populate methods
 * and flattens each list into one text to compare.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "EngineTestSupport.h"

namespace promoe::test {
namespace {

class PopulateInvolvedTest : public EngineFixture {
 protected:
  // Puts the code in both the list of applied codes and the list of applied records. The order of
  // these calls, B before A, is the order in which the expected texts name the promotions.
  void Applied(const std::string& aCode) {
    fDocument.fPromoAppliedToThisDocument.push_back(aCode);
    auto lApplied = std::make_unique<kPromoDocumentPromoApplied>();
    lApplied->fPromoDefinition = aCode;
    fDocument.fPromoDefinitionApplied.push_back(std::move(lApplied));
  }
  static void Confirmed(kPromoDocumentLine& aLine, const std::string& aCode, const char* aQuantity) {
    aLine.fCumulativeData[aCode] = TCumulativeData{Cur(aQuantity), Cur("1"), {1}};
  }
};

// Promotions whose uses interleave over the lines: each list holds its own lines in document order, and
// a line with no confirmed quantity is no trigger.
TEST_F(PopulateInvolvedTest, EachPromotionListsItsOwnLinesInDocumentOrder) {
  kPromoDocumentLine& lL1 = Line("L1", "P1", "3");
  kPromoDocumentLine& lL2 = Line("L2", "P2", "3");
  kPromoDocumentLine& lL3 = Line("L3", "P3", "3");
  Line("L4", "P4", "3");
  Confirmed(lL1, "B", "1");
  Confirmed(lL2, "A", "2");
  Confirmed(lL3, "A", "0");
  Confirmed(lL3, "B", "3");
  Confirmed(lL3, "NOT-APPLIED", "1");
  // Benefit use is laid out the other way round from trigger use, so a mix-up of the two maps
  // would change both texts.
  lL1.fBenefitCumulativeData["A"] = Cur("1");
  lL3.fBenefitCumulativeData["A"] = Cur("2");
  lL2.fBenefitCumulativeData["B"] = Cur("1");
  Applied("B");
  Applied("A");
  fEngine.PopulatePromoTriggersInvolved(fDocument);
  fEngine.PopulatePromoBenefitsInvolved(fDocument);

  std::string lTriggers;
  for (const auto& lPromotion : fDocument.fPromoDefinitionTriggersInvolved) {
    lTriggers += lPromotion->fPromoDefinition + ":";
    for (const auto& lTrigger : lPromotion->fTriggers)
      lTriggers += " " + lTrigger->fLineId + "x" + lTrigger->fQuantity.ToString();
    lTriggers += ";";
  }
  EXPECT_EQ(lTriggers, "B: L1x1 L3x3;A: L2x2;");
  std::string lBenefits;
  for (const auto& lPromotion : fDocument.fPromoDefinitionBenefitsInvolved) {
    lBenefits += lPromotion->fPromoDefinition + ":";
    for (const auto& lLine : lPromotion->fLines) lBenefits += " " + lLine->fLineId + "x" + lLine->fQuantity.ToString();
    lBenefits += ";";
  }
  EXPECT_EQ(lBenefits, "B: L2x1;A: L1x1 L3x2;");
}

}  // namespace
}  // namespace promoe::test
