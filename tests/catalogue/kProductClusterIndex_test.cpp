/*
 * Checks that a product and cluster index, built once from the clusters' code lists, gives the
 * same membership answers as searching those lists. Codes are first turned into numbers and the
 * pair of numbers is then tested; an overload takes the codes directly. Product codes match
 * without regard to case and cluster codes match exactly. Unknown codes map to reserved numbers
 * that are members of nothing.
 */
#include "catalogue/kProductClusterIndex.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "catalogue/CodeList.h"
#include "catalogue/PromoCollections.h"

namespace promoe {
namespace {

// The code lists' own answer: the cluster of exactly that code, searched without regard to case.
bool ByCodeList(const kProductClusters& aClusters, const std::string& aProduct, const std::string& aCluster) {
  // An unknown cluster answers false here, the same as a product that is not in the list.
  const auto lCluster = aClusters.find(aCluster);
  return lCluster != aClusters.end() && CodeListContains(lCluster->second, aProduct);
}

TEST(kProductClusterIndexTest, AnswersAsTheCodeListsDo) {
  kProductClusters lClusters;
  lClusters["X"] = {"P1", "abc", "Éclair", "S"};
  lClusters["x"] = {"Q"};  // a code that differs from X only by case is another cluster
  lClusters["EMPTY"] = {};
  lClusters["Y"] = {"ıx", "P1"};
  // The lists are sorted before the index is built and before ByCodeList searches them, because
  // CodeListContains is meant for lists in SortCodeList's order.
  for (auto& [lCode, lProducts] : lClusters) SortCodeList(lProducts);
  const kProductClusterIndex lIndex(lClusters);
  struct Case {
    const char* product;
    const char* cluster;
    bool member;
  };
  // The rows pair each hit with a near miss: p1 finds P1 in X, but P1 is not in x, whose only
  // product is Q, and Y is not found as y. The non-ASCII rows need upper-casing that goes beyond
  // ASCII.
  const Case kCases[] = {
      {"P1", "X", true},      {"p1", "X", true},      {"ABC", "X", true},     {"éCLAIR", "X", true},
      {"ſ", "X", true},       // the long s upper-cases to S
      {"IX", "Y", true},      // the dotless i upper-cases to I
      {"P1", "Y", true},      {"abc", "Y", false},    {"Q", "x", true},       {"q", "x", true},
      {"Q", "X", false},      {"P1", "x", false},     {"P9", "X", false},     {"abcd", "X", false},
      {"", "X", false},       {"P1", "EMPTY", false}, {"P1", "Z", false},     {"P1", "", false},
      {"P1", "y", false},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(std::string(c.product) + " in " + c.cluster);
    // The same question goes three ways, by numbers, by codes and through the lists, so a
    // difference shows which path is wrong.
    EXPECT_EQ(lIndex.Contains(lIndex.ProductNumber(c.product), lIndex.ClusterNumber(c.cluster)), c.member);
    EXPECT_EQ(lIndex.Contains(c.product, c.cluster), c.member);
    EXPECT_EQ(ByCodeList(lClusters, c.product, c.cluster), c.member);
  }
  EXPECT_EQ(lIndex.ClusterNumber("Z"), kNoProductCluster);
  EXPECT_EQ(lIndex.ClusterNumber(""), kNoProductCluster);
  // A cluster without products is still a known cluster with a number of its own, unlike Z, which
  // the catalogue doesn't have.
  EXPECT_NE(lIndex.ClusterNumber("EMPTY"), kNoProductCluster);
  EXPECT_EQ(lIndex.ProductNumber("P9"), kProductClusterIndex::kNoProduct);
  EXPECT_EQ(lIndex.ProductNumber("p1"), lIndex.ProductNumber("P1"));
  // The reserved numbers may be passed straight to Contains, so a caller need not test them first.
  EXPECT_FALSE(lIndex.Contains(kProductClusterIndex::kNoProduct, lIndex.ClusterNumber("X")));
  EXPECT_FALSE(lIndex.Contains(lIndex.ProductNumber("P1"), kNoProductCluster));
}

// Past 64 clusters a product's bits take more than one word: each cluster keeps its own bit.
TEST(kProductClusterIndexTest, ManyClustersKeepTheirOwnMembers) {
  kProductClusters lClusters;
  // 150 clusters need three words of 64 bits, so the second and third word are used as well as the
  // first.
  const int kClusters = 150;
  // Cluster Ci holds Pi and the next product, and the last one wraps round: C149 holds P149 and
  // P0. Each product is thus in exactly two clusters.
  for (int i = 0; i < kClusters; ++i)
    lClusters["C" + std::to_string(i)] = {"P" + std::to_string(i), "P" + std::to_string((i + 1) % kClusters)};
  for (auto& [lCode, lProducts] : lClusters) SortCodeList(lProducts);
  const kProductClusterIndex lIndex(lClusters);
  for (int lProduct = 0; lProduct < kClusters; ++lProduct) {
    for (int lCluster = 0; lCluster < kClusters; ++lCluster) {
      // The lower-case p differs from the stored P, so every look-up also goes through the case
      // folding.
      const std::string lProductCode = "p" + std::to_string(lProduct);
      const std::string lClusterCode = "C" + std::to_string(lCluster);
      // Stops at the first wrong pair, as a shifted bit could otherwise report thousands of the
      // 22500 pairs.
      ASSERT_EQ(lIndex.Contains(lProductCode, lClusterCode), ByCodeList(lClusters, lProductCode, lClusterCode))
          << lProductCode << " in " << lClusterCode;
    }
  }
  // P0 is in C149 only through the wrap-round, and C148 holds P148 and P149.
  EXPECT_TRUE(lIndex.Contains("P0", "C149"));
  EXPECT_FALSE(lIndex.Contains("P0", "C148"));
}

TEST(kProductClusterIndexTest, AnEmptyCatalogueHoldsNothing) {
  // A default-built index must answer like one with no clusters, without any set-up call.
  const kProductClusterIndex lIndex;
  EXPECT_EQ(lIndex.ClusterNumber("X"), kNoProductCluster);
  EXPECT_EQ(lIndex.ProductNumber("P1"), kProductClusterIndex::kNoProduct);
  EXPECT_FALSE(lIndex.Contains("P1", "X"));
}

}  // namespace
}  // namespace promoe
