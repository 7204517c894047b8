/*
 * Applies the same basket and promotions twice, once with the engine trace off and once with it
 * full, and expects the same outcome. Each case reshapes promotion A or the basket's lines so that
 * a different way of selecting lines is used. Both the applied promotions and the whole saved
 * document are compared, since a difference on a line need not show in the totals.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "ApplyPromoScenario.h"
#include "document/DocumentOptions.h"
#include "document/PromoDocumentWriter.h"

namespace promoe::test {
namespace {

// Below the step trace the triggers and benefits on a cluster read only that cluster's lines; with it
// they walk every line to trace it. The answer must not tell the two apart, whatever the trigger's rule
// and kind, the benefit's target, or which lines the definition may see.
TEST(ApplyPromoTraceLevels, TheAnswerIsTheSameWithAndWithoutTheStepTrace) {
  struct Case {
    const char* fName;
    std::function<void(ApplyPromoScenario&, kPromoDefinition&)> fShape;
  };
  const Case kCases[] = {
      {"quantity on a cluster, benefit on the triggers", [](ApplyPromoScenario&, kPromoDefinition&) {}},
      {"quantity outside a cluster",
       [](ApplyPromoScenario&, kPromoDefinition& aA) { aA.fTriggerList[0].fSelectRule = tkPromoSelectRule::Excluded; }},
      {"amount on a cluster",
       [](ApplyPromoScenario&, kPromoDefinition& aA) {
         // Cluster X holds P1 only, so L1 and L3 add up to 20 and reach the 15 together; neither
         // line does alone.
         aA.fTriggerList[0].fType = tkPromoTriggerType::OnProductAmount;
         aA.fTriggerList[0].fProductsAmount = Currency::FromInt(15);
       }},
      {"quantity of one product",
       [](ApplyPromoScenario&, kPromoDefinition& aA) {
         // Two units of one product again need both L1 and L3, which carry one P1 each.
         aA.fTriggerList[0].fQuantityOnSameProduct = true;
         aA.fTriggerList[0].fProductsQuantity = Currency::FromInt(2);
       }},
      {"benefit on the transaction",
       [](ApplyPromoScenario&, kPromoDefinition& aA) {
         aA.fBenefitList[0].fTarget = tkPromoBenefitTarget::Transaction;
       }},
      {"benefit on another cluster",
       [](ApplyPromoScenario&, kPromoDefinition& aA) {
         // Cluster Y is P2, so the trigger lies on L1 or L3 and the benefit on L2.
         aA.fBenefitList[0].fTarget = tkPromoBenefitTarget::Others;
         aA.fBenefitList[0].fTargetProductCluster_Code = "Y";
       }},
      {"on the line that lists it",
       [](ApplyPromoScenario& aScenario, kPromoDefinition&) {
         aScenario.fDocument.fLines.GetLineById("L3")->fPromoDefinitionCodes = {"A"};
       }},
      {"promotion items left out",
       [](ApplyPromoScenario& aScenario, kPromoDefinition& aA) {
         // L1 is marked as already in a promotion, which leaves L3 to supply the one unit of P1.
         aA.fExcludePromoItems = true;
         aScenario.fDocument.fLines.GetLineById("L1")->fAttributes.Set("ItemInPromotion", "TRUE");
       }},
  };
  for (const Case& lCase : kCases) {
    SCOPED_TRACE(lCase.fName);
    std::string lAnswers[2];
    std::string lApplied[2];
    for (const tkEngineTrace lLevel : {tkEngineTrace::et_off, tkEngineTrace::et_full}) {
      // Applying writes to the document, so each level needs a scenario of its own.
      ApplyPromoScenario lScenario;
      lScenario.fEngine.SetEngineTrace(lLevel);
      kPromoDefinition& lA = lScenario.Promo("A", 20, "X", "10");
      lScenario.Promo("B", 10, "ALL", "5").fCumulateWithOtherPromos = true;
      lScenario.Line("L1", "P1", "1", "10");
      lScenario.Line("L2", "P2", "1", "20");
      lScenario.Line("L3", "P1", "1", "10");
      // Runs after the lines are added, because some cases look up L1 or L3 and dereference the
      // result.
      lCase.fShape(lScenario, lA);
      lScenario.Apply();
      const int lIndex = lLevel == tkEngineTrace::et_off ? 0 : 1;
      lAnswers[lIndex] = SaveDocument(lScenario.fDocument, DocumentOptions{});
      lApplied[lIndex] = lScenario.Applied();
    }
    // Without this, two runs that both applied nothing would pass as equal.
    EXPECT_NE(lApplied[1], "") << "the case applies something to compare";
    EXPECT_EQ(lApplied[0], lApplied[1]);
    EXPECT_EQ(lAnswers[0], lAnswers[1]);
  }
}

}  // namespace
}  // namespace promoe::test
