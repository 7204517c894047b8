/*
 * Checks that product clusters, once turned into numbers by the engine's index, give the right
 * answer to whether a line's product belongs to a cluster. Indexing also writes the numbers into
 * the triggers and benefits of the definitions, so it has to be repeated after clusters are added.
 * The tests go through a full promotion analysis, through indexing twice, and through a line
 * lookup built on the index for a long basket.
 */
#include <gtest/gtest.h>

#include <memory>

#include "EngineTestSupport.h"
#include "catalogue/kDynamicCluster.h"
#include "evaluation/EvaluationLines.h"

namespace promoe::test {
namespace {

using ProductClusterIndexingTest = EngineFixture;

// A product trigger counts the lines of its cluster by number: the cluster of exactly its code, the
// line's product in any case; a customer cluster of that code is no product cluster.
TEST_F(ProductClusterIndexingTest, TriggersMatchLinesThroughTheIndex) {
  struct Case {
    const char* name;
    const char* cluster;
    tkPromoSelectRule rule;
    const char* lineCode;
    bool triggerable;
  };
  // Excluded turns the answer around, so a product in no cluster, or any product against an empty
  // cluster, does trigger. Case is ignored for the product but not for the cluster code: "p1" is
  // found in ALL, while "all" names no cluster.
  const Case kCases[] = {
      {"product in another case", "ALL", tkPromoSelectRule::Included, "p1", true},
      {"cluster code in another case", "all", tkPromoSelectRule::Included, "P1", false},
      {"product in no cluster", "ALL", tkPromoSelectRule::Included, "P9", false},
      {"product in no cluster, excluded", "ALL", tkPromoSelectRule::Excluded, "P9", true},
      {"empty cluster", "EMPTY", tkPromoSelectRule::Included, "P1", false},
      {"empty cluster, excluded", "EMPTY", tkPromoSelectRule::Excluded, "P1", true},
      {"customer cluster of that code", "CC", tkPromoSelectRule::Included, "P1", false},
      {"no cluster code", "", tkPromoSelectRule::Included, "P1", false},
  };
  ProductCluster("ALL", {"P1", "P2"});
  ProductCluster("EMPTY", {});
  // Held in the customer dictionary alone, so looking up CC among the product clusters must find
  // nothing.
  fEngine.CustomerClusters()["CC"] = std::make_unique<kDynamicCluster>();
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    // The rows share one document, and a line left from the row before could satisfy the trigger.
    fDocument.fLines.Clear();
    Line("L1", c.lineCode, "1");
    kPromoDefinition& lDefinition = Definition("P");
    kPromoTrigger& lTrigger = QuantityTrigger(lDefinition, "1");
    lTrigger.fProductCluster_Code = c.cluster;
    lTrigger.fSelectRule = c.rule;
    EXPECT_EQ(Analyze(lDefinition)->fPromoTriggerable, c.triggerable);
  }
}

// Clusters and definitions added after an indexing are seen once the engine indexes again.
TEST_F(ProductClusterIndexingTest, IndexingAgainTakesInWhatWasAdded) {
  ProductCluster("A", {"P1"});
  kPromoDefinition& lDefinition = Definition("P");
  // B does not exist yet. The first indexing must mark the trigger with kNoProductCluster and must
  // not fail.
  QuantityTrigger(lDefinition, "1").fProductCluster_Code = "B";
  lDefinition.fBenefitList.emplace_back().fTargetProductCluster_Code = "A";
  fEngine.IndexProductClusters();
  EXPECT_EQ(lDefinition.fTriggerList[0].fProductClusterNumber, kNoProductCluster);
  EXPECT_EQ(lDefinition.fBenefitList[0].fTargetProductClusterNumber, fEngine.ProductClusterIndex().ClusterNumber("A"));
  EXPECT_FALSE(fEngine.IsProductInCluster("P2", "B"));

  ProductCluster("B", {"P2"});
  // The second run has to replace the marker in the definition that was already indexed.
  fEngine.IndexProductClusters();
  EXPECT_EQ(lDefinition.fTriggerList[0].fProductClusterNumber, fEngine.ProductClusterIndex().ClusterNumber("B"));
  EXPECT_NE(lDefinition.fTriggerList[0].fProductClusterNumber, kNoProductCluster);
  EXPECT_TRUE(fEngine.IsProductInCluster("p2", "B"));
  // Compared with a fresh lookup and not with the earlier number, since adding B may renumber A.
  EXPECT_EQ(lDefinition.fBenefitList[0].fTargetProductClusterNumber, fEngine.ProductClusterIndex().ClusterNumber("A"));
}

// Every line of a long basket finds its own product, lines of the same product and lines outside the
// document included.
TEST_F(ProductClusterIndexingTest, EachLineOfALongBasketAnswersForItsOwnProduct) {
  ProductCluster("EVEN", {"P0", "P2", "P4"});
  ProductCluster("ODD", {"P1", "P3"});
  // The codes run from p0 to p5 in lower case, 50 lines each, while the clusters list them in
  // upper case. p5 is in neither cluster.
  for (int i = 0; i < 300; ++i) Line("L" + std::to_string(i), "p" + std::to_string(i % 6), "1");
  fEngine.IndexProductClusters();
  const ClusterMembershipIndex& lIndex = fEngine.ProductClusterIndex();
  const EvaluationLines lLines(lIndex, fEngine.PromoDefinitionList(), fDocument.fLines);
  // This line is not part of the document the lookup was built from, so its answer has to come
  // from its product code.
  kPromoDocumentLine lOutside;
  lOutside.fCode = "P3";
  for (const kPromoDocumentLine* lLine : fDocument.fLines) {
    SCOPED_TRACE(lLine->fId);
    // The product number is the single digit after the letter.
    const int lProduct = lLine->fCode[1] - '0';
    EXPECT_EQ(lLines.IsInProductCluster(*lLine, lIndex.ClusterNumber("EVEN")), lProduct % 2 == 0 && lProduct < 5);
    // The limit matters for p5, which is odd but missing from ODD.
    EXPECT_EQ(lLines.IsInProductCluster(*lLine, lIndex.ClusterNumber("ODD")), lProduct % 2 == 1 && lProduct < 5);
  }
  EXPECT_TRUE(lLines.IsInProductCluster(lOutside, lIndex.ClusterNumber("ODD")));
  EXPECT_FALSE(lLines.IsInProductCluster(lOutside, lIndex.ClusterNumber("EVEN")));
}

}  // namespace
}  // namespace promoe::test
