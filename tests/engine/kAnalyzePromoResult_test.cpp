/*
 * Checks how an analysis result saves, clears and restores the tentative use on its trigger lines,
 * and how it drops trigger lines without use. The fixture puts the same three lines in its own
 * list and in the result's trigger list, so changes made through the result show up on the lines
 * themselves.
 */
#include "engine/kAnalyzePromoResult.h"

#include <gtest/gtest.h>

namespace promoe {
namespace {

Currency Cur(const char* aText) { return *Currency::Parse(aText); }

class AnalyzePromoResultTest : public ::testing::Test {
 protected:
  AnalyzePromoResultTest() {
    for (const char* lId : {"L1", "L2", "L3"}) {
      auto lLine = std::make_unique<kPromoDocumentLine>();
      lLine->fId = lId;
      fResult.fTriggerLines.Add(fLines.Add(std::move(lLine)));
    }
  }

  kPromoDocumentLines fLines;
  // Declared after fLines, so it is destroyed before the lines its trigger list refers to.
  kAnalyzePromoResult fResult{nullptr};
};

TEST_F(AnalyzePromoResultTest, SnapshotPutsTentativeUseBackAfterClearing) {
  fLines[0].fTempCumulativeData["P"] = {Cur("2"), Currency(), {1}};
  fLines[1].fTempCumulativeData["P"] = {Currency(), Cur("5"), {2}};
  fResult.InitBackupTempCumulativeData();
  fLines[0].fTempCumulativeData["P"].Quantity = Cur("9");
  fResult.InitBackupTempCumulativeData();
  fResult.ClearTempCumulativeData();
  for (const kPromoDocumentLine* lLine : fLines) EXPECT_TRUE(lLine->fTempCumulativeData.empty());
  fLines[2].fTempCumulativeData["Q"] = {Cur("1"), Currency(), {1}};

  fResult.RestoreBackupTempCumulativeData();
  EXPECT_EQ(fLines[0].fTempCumulativeData.at("P").Quantity, Cur("2")) << "the first snapshot of a line stays";
  EXPECT_EQ(fLines[1].fTempCumulativeData.at("P").Value, Cur("5"));
  EXPECT_EQ(fLines[2].fTempCumulativeData.size(), 1u) << "a line without snapshot is left alone";
}

TEST_F(AnalyzePromoResultTest, ClearTriggersNotUsedKeepsLinesWithUse) {
  fLines[0].fTempCumulativeData["P"] = {Cur("1"), Currency(), {1}};
  // A record for P with quantity and value both zero counts as no use, and L3's use under Q does
  // not count for P. L1 alone stays a trigger line, while fLines keeps all three.
  fLines[1].fTempCumulativeData["P"] = {Currency(), Currency(), {1}};
  fLines[2].fTempCumulativeData["Q"] = {Cur("1"), Cur("1"), {1}};
  fResult.ClearTriggersNotUsed("P");
  ASSERT_EQ(fResult.fTriggerLines.Count(), 1u);
  EXPECT_EQ(fResult.fTriggerLines[0].fId, "L1");
  EXPECT_EQ(fLines.Count(), 3u);
}

}  // namespace
}  // namespace promoe
