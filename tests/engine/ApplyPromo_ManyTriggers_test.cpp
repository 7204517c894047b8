#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>

#include "engine/ApplyPromoScenario.h"

namespace promoe {
namespace {

// A definition of tens of thousands of triggers, each met by the same line: every trigger adds its
// number to the line's use, and the trace shows that use once per trigger. Nothing of it may cost
// in proportion to the triggers once per trigger.
TEST(ApplyPromoManyTriggers, CostAndTraceGrowLinearlyWithTheTriggers) {
  constexpr int kTriggers = 30000;
  test::ApplyPromoScenario lScenario;
  kPromoDefinition& lDefinition = lScenario.Promo("MANY", 10, "ALL", "10");
  lDefinition.fPromoType = tkPromoType::recursive;
  lDefinition.fCleanTriggersNotInvolved = true;
  const kPromoTrigger lTrigger = lDefinition.fTriggerList.front();
  lDefinition.fTriggerList.resize(kTriggers, lTrigger);
  lScenario.Line("L1", "P1", "2", "100");

  const auto lStart = std::chrono::steady_clock::now();
  lScenario.Apply();
  const auto lElapsed = std::chrono::steady_clock::now() - lStart;

  EXPECT_EQ(lScenario.Applied(), "MANY:10");
  const TCumulativeData& lUse = lScenario.fDocument.fLines.GetLineById("L1")->fCumulativeData.at("MANY");
  EXPECT_EQ(lUse.TriggerNrs.Size(), static_cast<size_t>(kTriggers));
  // Only a hang fails here: quadratic, this took about 40 s; linear, about a second (ASan: 8 s).
  EXPECT_LT(lElapsed, std::chrono::seconds(30));
  size_t lLongest = 0;
  for (const std::string& lMessage : lScenario.Trace()) lLongest = std::max(lLongest, lMessage.size());
  EXPECT_LT(lLongest, 1000u) << "a trace line grows with the triggers";
}

}  // namespace
}  // namespace promoe
