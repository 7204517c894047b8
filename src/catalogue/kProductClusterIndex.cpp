/*
 * Numbers clusters and products in the order they are met and sets one bit per membership, so that
 * later questions need two look-ups and a bit test.
 */
#include "catalogue/kProductClusterIndex.h"

#include "catalogue/CodeList.h"
#include "catalogue/PromoCollections.h"

namespace promoe {

kProductClusterIndex::kProductClusterIndex(const kProductClusters& aClusters)
    : fClusterCount(static_cast<uint32_t>(aClusters.size())), fWordsPerProduct((aClusters.size() + 63) / 64) {
  fClusters.reserve(aClusters.size());
  tProductClusterNumber lCluster = 0;
  for (const auto& [lClusterCode, lProductCodes] : aClusters) {
    fClusters.emplace(lClusterCode, lCluster);
    for (const std::string& lProductCode : lProductCodes) {
      // The size is read before the insertion, so numbers run 0, 1, 2 without gaps and match the
      // rows of fMembership.
      const auto [lProduct, lNew] = fProducts.try_emplace(CodeListKey(lProductCode), fProducts.size());
      if (lNew) fMembership.resize(fMembership.size() + fWordsPerProduct);
      // With 70 clusters a product has 2 words, and cluster 69 is bit 5 of the second; a repeated
      // product sets the same bit again.
      fMembership[lProduct->second * fWordsPerProduct + lCluster / 64] |= uint64_t{1} << (lCluster % 64);
    }
    ++lCluster;
  }
}

tProductClusterNumber kProductClusterIndex::ClusterNumber(std::string_view aClusterCode) const {
  const auto lFound = fClusters.find(aClusterCode);
  return lFound == fClusters.end() ? kNoProductCluster : lFound->second;
}

uint32_t kProductClusterIndex::ProductNumber(std::string_view aProductCode) const {
  const auto lFound = fProducts.find(CodeListKey(aProductCode));
  return lFound == fProducts.end() ? kNoProduct : lFound->second;
}

}  // namespace promoe
