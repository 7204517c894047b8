#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "catalogue/ClusterMembershipIndex.h"
#include "catalogue/ProductClusterNumber.h"

namespace promoe {

class kProductClusters;
class kPromoDocumentLine;
class kPromoDocumentLines;

// Whether the loaded product cluster lists the code, without regard to case; false for a cluster
// that is not loaded (an empty code included). Searches the cluster's code list: for callers that
// have the clusters but not their index.
bool IsProductInCluster(const kProductClusters& aProductClusters, const std::string& aProductCode,
                        const std::string& aClusterCode);

// The cluster sets of the products of one evaluation's lines, each looked up in the index once, then
// found by the line's address: a trigger asks about every line, candidate after candidate. A line that
// is not one of the document's is looked up by its code. Valid while the lines keep their codes.
class LineProductClusters {
 public:
  LineProductClusters(const ClusterMembershipIndex& aIndex, const kPromoDocumentLines& aLines);

  bool Contains(const kPromoDocumentLine& aLine, ProductClusterNumber aCluster) const {
    return ClustersOf(aLine).Contains(aCluster);
  }

 private:
  struct Slot {
    const kPromoDocumentLine* fLine = nullptr;
    ProductClusterSet fClusters;
  };

  size_t SlotOf(const kPromoDocumentLine* aLine) const {
    return (reinterpret_cast<uintptr_t>(aLine) * uint64_t{0x9E3779B97F4A7C15}) >> fShift;
  }
  ProductClusterSet ClustersOf(const kPromoDocumentLine& aLine) const {
    for (size_t lSlot = SlotOf(&aLine);; lSlot = (lSlot + 1) & fMask) {
      if (fSlots[lSlot].fLine == &aLine) return fSlots[lSlot].fClusters;
      if (!fSlots[lSlot].fLine) return ClustersByCode(aLine);
    }
  }
  ProductClusterSet ClustersByCode(const kPromoDocumentLine& aLine) const;

  const ClusterMembershipIndex& fIndex;
  // Open addressing, at most half full, so that a search always meets an empty slot.
  std::vector<Slot> fSlots;
  size_t fMask = 0;
  unsigned fShift = 0;
};

}  // namespace promoe
