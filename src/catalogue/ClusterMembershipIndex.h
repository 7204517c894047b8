#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "catalogue/ProductClusterNumber.h"

namespace promoe {

class kProductClusters;

// The clusters that list one product: their numbers, ascending.
class ProductClusterSet {
 public:
  ProductClusterSet() = default;
  ProductClusterSet(const ProductClusterNumber* aNumbers, uint32_t aCount) : fNumbers(aNumbers), fCount(aCount) {}

  bool Contains(ProductClusterNumber aCluster) const {
    // A product is in a few clusters: a scan that stops at the first number not below the one sought
    // beats a binary search until the list grows long.
    if (fCount > 16) return ContainsBySearch(aCluster);
    for (uint32_t i = 0; i < fCount; ++i)
      if (fNumbers[i] >= aCluster) return fNumbers[i] == aCluster;
    return false;
  }

 private:
  bool ContainsBySearch(ProductClusterNumber aCluster) const;

  const ProductClusterNumber* fNumbers = nullptr;
  uint32_t fCount = 0;
};

// The product clusters as numbers, built once when the catalogue has loaded: each cluster code gets a
// number (the code exactly, as the clusters are keyed), each product, under its code without regard to
// case (the code lists' rule), the set of the numbers of the clusters that list it. A membership
// question is then a look at a few numbers, without comparing texts; the sets take as much room as
// the code lists' entries, whatever the count of clusters. Products no cluster lists belong to none.
// Read-only once built, so concurrent evaluations share it.
class ClusterMembershipIndex {
 public:
  ClusterMembershipIndex() = default;
  explicit ClusterMembershipIndex(const kProductClusters& aClusters);

  // The number of the cluster of exactly that code; kNoProductCluster when none is loaded.
  ProductClusterNumber ClusterNumber(std::string_view aClusterCode) const;
  // The clusters that list the product of that code in any case; none when no cluster lists it.
  ProductClusterSet ClustersOf(std::string_view aProductCode) const;
  // IsProductInCluster by codes, for callers outside an evaluation.
  bool Contains(std::string_view aProductCode, std::string_view aClusterCode) const {
    return ClustersOf(aProductCode).Contains(ClusterNumber(aClusterCode));
  }

 private:
  struct CodeHash {
    using is_transparent = void;
    size_t operator()(std::string_view aCode) const { return std::hash<std::string_view>{}(aCode); }
  };
  using CodeNumbers = std::unordered_map<std::string, uint32_t, CodeHash, std::equal_to<>>;
  struct Span {
    uint32_t fBegin = 0;
    uint32_t fCount = 0;
  };

  CodeNumbers fClusters;
  CodeNumbers fProducts;     // keyed by CodeListKey
  std::vector<Span> fSpans;  // per product, its part of fClusterNumbers
  std::vector<ProductClusterNumber> fClusterNumbers;
};

}  // namespace promoe
