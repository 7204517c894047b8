#include "catalogue/ClusterMembershipIndex.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "catalogue/CodeList.h"
#include "catalogue/PromoCollections.h"

namespace promoe {
namespace {

// The code lists' own answer: the cluster of exactly that code, searched without regard to case.
bool ByCodeList(const kProductClusters& aClusters, const std::string& aProduct, const std::string& aCluster) {
  const auto lCluster = aClusters.find(aCluster);
  return lCluster != aClusters.end() && CodeListContains(lCluster->second, aProduct);
}

TEST(kProductClusterIndexTest, AnswersAsTheCodeListsDo) {
  kProductClusters lClusters;
  lClusters["X"] = {"P1", "abc", "Éclair", "S"};
  lClusters["x"] = {"Q"};  // a code that differs from X only by case is another cluster
  lClusters["EMPTY"] = {};
  lClusters["Y"] = {"ıx", "P1"};
  for (auto& [lCode, lProducts] : lClusters) SortCodeList(lProducts);
  const ClusterMembershipIndex lIndex(lClusters);
  struct Case {
    const char* product;
    const char* cluster;
    bool member;
  };
  const Case kCases[] = {
      {"P1", "X", true},  {"p1", "X", true},      {"ABC", "X", true}, {"éCLAIR", "X", true},
      {"ſ", "X", true},   // the long s upper-cases to S
      {"IX", "Y", true},  // the dotless i upper-cases to I
      {"P1", "Y", true},  {"abc", "Y", false},    {"Q", "x", true},   {"q", "x", true},
      {"Q", "X", false},  {"P1", "x", false},     {"P9", "X", false}, {"abcd", "X", false},
      {"", "X", false},   {"P1", "EMPTY", false}, {"P1", "Z", false}, {"P1", "", false},
      {"P1", "y", false},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(std::string(c.product) + " in " + c.cluster);
    EXPECT_EQ(lIndex.ClustersOf(c.product).Contains(lIndex.ClusterNumber(c.cluster)), c.member);
    EXPECT_EQ(lIndex.Contains(c.product, c.cluster), c.member);
    EXPECT_EQ(ByCodeList(lClusters, c.product, c.cluster), c.member);
  }
  EXPECT_EQ(lIndex.ClusterNumber("Z"), kNoProductCluster);
  EXPECT_EQ(lIndex.ClusterNumber(""), kNoProductCluster);
  EXPECT_NE(lIndex.ClusterNumber("EMPTY"), kNoProductCluster);
  EXPECT_FALSE(lIndex.ClustersOf("P1").Contains(kNoProductCluster));
}

// A product listed twice by one cluster, in two cases, has that cluster once: the others stay found.
TEST(kProductClusterIndexTest, AProductListedTwiceByOneCluster) {
  kProductClusters lClusters;
  lClusters["A"] = {"abc", "ABC"};
  lClusters["B"] = {"Abc"};
  lClusters["C"] = {"XYZ"};
  const ClusterMembershipIndex lIndex(lClusters);
  EXPECT_TRUE(lIndex.Contains("aBC", "A"));
  EXPECT_TRUE(lIndex.Contains("aBC", "B"));
  EXPECT_FALSE(lIndex.Contains("aBC", "C"));
  EXPECT_TRUE(lIndex.Contains("xyz", "C"));
}

// Many clusters, and one product in more of them than a short scan covers (P0 lists in every tenth).
TEST(kProductClusterIndexTest, ManyClustersKeepTheirOwnMembers) {
  kProductClusters lClusters;
  const int kClusters = 300;
  for (int i = 0; i < kClusters; ++i) {
    std::vector<std::string>& lProducts = lClusters["C" + std::to_string(i)];
    lProducts = {"P" + std::to_string(i), "P" + std::to_string((i + 1) % kClusters)};
    if (i % 10 == 5) lProducts.push_back("P0");
  }
  for (auto& [lCode, lProducts] : lClusters) SortCodeList(lProducts);
  const ClusterMembershipIndex lIndex(lClusters);
  for (int lProduct = 0; lProduct < kClusters; ++lProduct) {
    for (int lCluster = 0; lCluster < kClusters; ++lCluster) {
      const std::string lProductCode = "p" + std::to_string(lProduct);
      const std::string lClusterCode = "C" + std::to_string(lCluster);
      ASSERT_EQ(lIndex.Contains(lProductCode, lClusterCode), ByCodeList(lClusters, lProductCode, lClusterCode))
          << lProductCode << " in " << lClusterCode;
    }
  }
  EXPECT_TRUE(lIndex.Contains("P0", "C299"));
  EXPECT_TRUE(lIndex.Contains("P0", "C295"));
  EXPECT_FALSE(lIndex.Contains("P0", "C298"));
}

TEST(kProductClusterIndexTest, AnEmptyCatalogueHoldsNothing) {
  const ClusterMembershipIndex lIndex;
  EXPECT_EQ(lIndex.ClusterNumber("X"), kNoProductCluster);
  EXPECT_FALSE(lIndex.Contains("P1", "X"));
}

}  // namespace
}  // namespace promoe
