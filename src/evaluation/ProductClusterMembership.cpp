/*
 * Tests product membership of clusters, either by searching one cluster's code list or through a
 * hash table keyed by line address. The constructor fills that table once from the index, and
 * later lookups only read it.
 */
#include "evaluation/ProductClusterMembership.h"

#include <bit>

#include "catalogue/CodeList.h"
#include "catalogue/PromoCollections.h"
#include "document/kPromoDocumentLines.h"

namespace promoe {

bool IsProductInCluster(const kProductClusters& aProductClusters, const std::string& aProductCode,
                        const std::string& aClusterCode) {
  const auto lCluster = aProductClusters.find(aClusterCode);
  return lCluster != aProductClusters.end() && CodeListContains(lCluster->second, aProductCode);
}

LineProductClusters::LineProductClusters(const ClusterMembershipIndex& aIndex, const kPromoDocumentLines& aLines)
    : fIndex(aIndex) {
  // A power of two lets fMask wrap the probe and fShift keep the top hash bits: 3 lines give 8
  // slots and a shift of 61. The added 2 keeps the shift at 63 or less even without lines.
  const size_t lCapacity = std::bit_ceil(2 * aLines.Count() + 2);
  fSlots.resize(lCapacity);
  fMask = lCapacity - 1;
  fShift = 64 - std::countr_zero(lCapacity);
  for (const kPromoDocumentLine* lLine : aLines) {
    size_t lSlot = SlotOf(lLine);
    while (fSlots[lSlot].fLine && fSlots[lSlot].fLine != lLine) lSlot = (lSlot + 1) & fMask;
    fSlots[lSlot] = {lLine, aIndex.ClustersOf(lLine->fCode)};
  }
}

ProductClusterSet LineProductClusters::ClustersByCode(const kPromoDocumentLine& aLine) const {
  return fIndex.ClustersOf(aLine.fCode);
}

}  // namespace promoe
