#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "catalogue/ProductClusterNumber.h"

namespace promoe {

class kProductClusters;

// The product clusters as numbers, built once when the catalogue has loaded: each cluster code gets a
// number (the code exactly, as the clusters are keyed), each product a number under its code without
// regard to case (the code lists' rule), and each product a bit per cluster that lists it. A
// membership question is then one bit, without comparing texts. Products no cluster lists have no
// number and belong to none. Read-only once built, so concurrent evaluations share it.
class kProductClusterIndex {
 public:
  // A product no loaded cluster lists.
  static constexpr uint32_t kNoProduct = UINT32_MAX;

  kProductClusterIndex() = default;
  explicit kProductClusterIndex(const kProductClusters& aClusters);

  // The number of the cluster of exactly that code; kNoProductCluster when none is loaded.
  tProductClusterNumber ClusterNumber(std::string_view aClusterCode) const;
  // The number of the product of that code in any case; kNoProduct when no cluster lists it.
  uint32_t ProductNumber(std::string_view aProductCode) const;
  // Whether the cluster lists the product; false when either has no number.
  bool Contains(uint32_t aProduct, tProductClusterNumber aCluster) const {
    if (aProduct == kNoProduct || aCluster >= fClusterCount) return false;
    return (fMembership[aProduct * fWordsPerProduct + aCluster / 64] >> (aCluster % 64)) & 1U;
  }
  // IsProductInCluster by codes, for callers outside an evaluation.
  bool Contains(std::string_view aProductCode, std::string_view aClusterCode) const {
    return Contains(ProductNumber(aProductCode), ClusterNumber(aClusterCode));
  }

 private:
  struct tCodeHash {
    using is_transparent = void;
    size_t operator()(std::string_view aCode) const { return std::hash<std::string_view>{}(aCode); }
  };
  using tCodeNumbers = std::unordered_map<std::string, uint32_t, tCodeHash, std::equal_to<>>;

  tCodeNumbers fClusters;
  tCodeNumbers fProducts;  // keyed by CodeListKey
  uint32_t fClusterCount = 0;
  size_t fWordsPerProduct = 0;
  std::vector<uint64_t> fMembership;  // fWordsPerProduct words per product, a bit per cluster
};

}  // namespace promoe
