/*
 * Runs one promotion candidate per table case through the engine's analysis and compares what a
 * recording sink heard with the expected list. The sink is reached through a pointer on the
 * fixture's document, and the cases share that document, so each pass resets what an earlier one
 * left there. A candidate that meets its triggers tells nothing; a stopped one gives a single
 * entry of code, rule and detail.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/EngineTestSupport.h"
#include "engine/PromoDecisionSink.h"

namespace promoe {
namespace {

using DecisionRule = PromoDecisionSink::DecisionRule;

// What the analysis told, as "code rule detail".
class RecordingSink : public PromoDecisionSink {
 public:
  void Stopped(const std::string& aPromoDefinition, DecisionRule aRule, const std::string& aDetail) override {
    fHeard.push_back(aPromoDefinition + " " + std::to_string(static_cast<int>(aRule)) + " " + aDetail);
  }
  std::vector<std::string> fHeard;
};

class DecisionSinkTest : public test::EngineFixture {
 protected:
  // The basket holds 3 units of P1, so a trigger of 2 on ALL is met and one of 5 is not; NONE
  // lists no product.
  DecisionSinkTest() {
    ProductCluster("ALL", {"P1"});
    ProductCluster("NONE", {});
    Line("L1", "P1", "3");
  }
};

std::string Heard(const char* aCode, DecisionRule aRule, const std::string& aDetail) {
  return std::string(aCode) + " " + std::to_string(static_cast<int>(aRule)) + " " + aDetail;
}

TEST_F(DecisionSinkTest, TheFirstRuleThatStoppedACandidateIsTold) {
  struct Case {
    const char* fName;
    std::function<void(kPromoDefinition&, kPromoDocument&)> fSetUp;
    std::vector<std::string> fHeard;
  };
  const Case kCases[] = {
      {"triggers met", [](kPromoDefinition& d, kPromoDocument&) { QuantityTrigger(d, "2"); }, {}},
      {"first trigger short of quantity",
       [](kPromoDefinition& d, kPromoDocument&) { QuantityTrigger(d, "5"); },
       {Heard("P", DecisionRule::Triggers, "1")}},
      {"second trigger on an empty cluster",
       [](kPromoDefinition& d, kPromoDocument&) {
         QuantityTrigger(d, "1");
         // P1 meets the first trigger, so the detail is "2": triggers are numbered from 1 in list
         // order.
         QuantityTrigger(d, "1").fProductCluster_Code = "NONE";
       },
       {Heard("P", DecisionRule::Triggers, "2")}},
      {"already applied",
       [](kPromoDefinition& d, kPromoDocument& aDocument) {
         QuantityTrigger(d, "1");
         aDocument.fPromoAppliedToThisDocument.push_back("P");
       },
       {Heard("P", DecisionRule::AlreadyApplied, "")}},
      {"ignored by the basket",
       [](kPromoDefinition& d, kPromoDocument& aDocument) {
         QuantityTrigger(d, "1");
         aDocument.fPromosToIgnore.push_back(std::make_unique<kPromoToIgnore>(kPromoToIgnore{"P", ""}));
       },
       {Heard("P", DecisionRule::Ignored, "")}},
      {"loyalty cluster without a loyalty customer",
       [](kPromoDefinition& d, kPromoDocument&) {
         QuantityTrigger(d, "1");
         d.fLoyaltyCustomers_Cluster_Code = "VIP";
       },
       {Heard("P", DecisionRule::LoyaltyCustomer, "")}},
  };
  for (const Case& lCase : kCases) {
    SCOPED_TRACE(lCase.fName);
    fDocument.fPromoAppliedToThisDocument.clear();
    fDocument.fPromosToIgnore.clear();
    kPromoDefinition& lDefinition = Definition("P");
    lCase.fSetUp(lDefinition, fDocument);
    RecordingSink lSink;
    fDocument.fDecisionSink = &lSink;
    // L1 stays in the basket, so tentative use is dropped to give the next case its 3 units again.
    Analyze(lDefinition)->ClearTempCumulativeData();
    // The sink ends with this pass of the loop; the document must not keep pointing to it.
    fDocument.fDecisionSink = nullptr;
    EXPECT_EQ(lSink.fHeard, lCase.fHeard);
  }
}

}  // namespace
}  // namespace promoe
