#include "catalogue/ClusterMembershipIndex.h"

#include <algorithm>

#include "catalogue/CodeList.h"
#include "catalogue/PromoCollections.h"

namespace promoe {

bool ProductClusterSet::ContainsBySearch(ProductClusterNumber aCluster) const {
  return std::binary_search(fNumbers, fNumbers + fCount, aCluster);
}

ClusterMembershipIndex::ClusterMembershipIndex(const kProductClusters& aClusters) {
  fClusters.reserve(aClusters.size());
  // First the products and the room each needs, then the numbers, cluster after cluster, so that
  // each product's numbers come ascending. A product a cluster lists twice (in two cases, say) has
  // its number once; the room left over stays unused.
  std::vector<uint32_t> lProductOfEntry;
  for (const auto& [lClusterCode, lProductCodes] : aClusters) {
    fClusters.emplace(lClusterCode, static_cast<ProductClusterNumber>(fClusters.size()));
    for (const std::string& lProductCode : lProductCodes) {
      const auto [lProduct, lNew] =
          fProducts.try_emplace(CodeListKey(lProductCode), static_cast<uint32_t>(fProducts.size()));
      if (lNew) fSpans.emplace_back();
      ++fSpans[lProduct->second].fCount;
      lProductOfEntry.push_back(lProduct->second);
    }
  }
  uint32_t lBegin = 0;
  for (Span& lSpan : fSpans) {
    lSpan.fBegin = lBegin;
    lBegin += lSpan.fCount;
    lSpan.fCount = 0;
  }
  fClusterNumbers.resize(lBegin);
  size_t lEntry = 0;
  ProductClusterNumber lCluster = 0;
  for (const auto& [lClusterCode, lProductCodes] : aClusters) {
    for (size_t i = 0; i < lProductCodes.size(); ++i) {
      Span& lSpan = fSpans[lProductOfEntry[lEntry++]];
      ProductClusterNumber* lNumbers = fClusterNumbers.data() + lSpan.fBegin;
      if (lSpan.fCount == 0 || lNumbers[lSpan.fCount - 1] != lCluster) lNumbers[lSpan.fCount++] = lCluster;
    }
    ++lCluster;
  }
}

ProductClusterNumber ClusterMembershipIndex::ClusterNumber(std::string_view aClusterCode) const {
  const auto lFound = fClusters.find(aClusterCode);
  return lFound == fClusters.end() ? kNoProductCluster : lFound->second;
}

ProductClusterSet ClusterMembershipIndex::ClustersOf(std::string_view aProductCode) const {
  const auto lFound = fProducts.find(CodeListKey(aProductCode));
  if (lFound == fProducts.end()) return {};
  const Span& lSpan = fSpans[lFound->second];
  return {fClusterNumbers.data() + lSpan.fBegin, lSpan.fCount};
}

}  // namespace promoe
