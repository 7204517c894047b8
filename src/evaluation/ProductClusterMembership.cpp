#include "evaluation/ProductClusterMembership.h"

#include "catalogue/CodeList.h"
#include "catalogue/PromoCollections.h"

namespace promoe {

bool IsProductInCluster(const kProductClusters& aProductClusters, const std::string& aProductCode,
                        const std::string& aClusterCode) {
  const auto lCluster = aProductClusters.find(aClusterCode);
  return lCluster != aProductClusters.end() && CodeListContains(lCluster->second, aProductCode);
}

}  // namespace promoe
