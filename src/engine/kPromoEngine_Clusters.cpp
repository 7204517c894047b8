/*
 * Answers whether a customer belongs to a cluster, for loyalty customers and other customers
 * alike. Both entry points pick a cluster type and a cluster map and hand over to one shared
 * look-up. That look-up tries the cache under the document's id, then asks the loader, and turns
 * to generic cache items when the loader reports lMorbelinDown. ProcessLink fills the two maps
 * while the catalogue loads.
 */
#include "catalogue/kDynamicCluster.h"
#include "engine/kPromoEngine.h"

// Customer-cluster membership for one document, remembered in the cluster cache.

namespace promoe {

bool kPromoEngine::IsLoyaltyCustomerValid(const std::string& aClusterCode, const std::string& aDocumentId,
                                          const std::string& aStore, const std::string& aCustomerCode) const {
  return IsInCustomerCluster(tkClusterType::ct_LoyaltyCustomer, fLoyaltyCustomerClusters, aClusterCode, aDocumentId,
                             aStore, aCustomerCode);
}

bool kPromoEngine::IsCustomerValid(const std::string& aClusterCode, const std::string& aDocumentId,
                                   const std::string& aStore, const std::string& aCustomerCode) const {
  return IsInCustomerCluster(tkClusterType::ct_Customer, fCustomerClusters, aClusterCode, aDocumentId, aStore,
                             aCustomerCode);
}

bool kPromoEngine::IsInCustomerCluster(tkClusterType aClusterType, const kDynamicClusters& aClusters,
                                       const std::string& aClusterCode, const std::string& aDocumentId,
                                       const std::string& aStore, const std::string& aCustomerCode) const {
  // True and False are both final here. Only NotFound goes on to the loader, so a remembered "not
  // a member" saves a look-up just as a remembered "member" does.
  switch (fClusterCache->GetItem(aClusterType, aClusterCode, aDocumentId, aCustomerCode)) {
    case tkClusterCacheValue::ctcv_True:
      return true;
    case tkClusterCacheValue::ctcv_False:
      return false;
    case tkClusterCacheValue::ctcv_NotFound:
      break;
  }
  const auto lCluster = aClusters.find(aClusterCode);
  // ProcessLink leaves a code out of the map when the loader returns no cluster for it, and such a
  // code counts as "not a member".
  if (lCluster == aClusters.end()) return false;
  bool lMorbelinDown = false;
  bool lResult = fLoader->IsInDynamicCluster(*lCluster->second, aCustomerCode, aStore, lMorbelinDown);
  // Only an answer obtained with lMorbelinDown still false is remembered; otherwise a stand-by
  // answer would be repeated for the whole document.
  if (!lMorbelinDown) {
    fClusterCache->SetItem(lCluster->second->fClusterType, aClusterCode, aDocumentId, aCustomerCode,
                           lResult ? tkClusterCacheValue::ctcv_True : tkClusterCacheValue::ctcv_False);
    return lResult;
  }
  // A generic True or False replaces the loader's answer, while NotFound leaves lResult as the
  // loader returned it.
  switch (fClusterCache->GetItem(aClusterType, aClusterCode, kClusterCache::kGenericDocumentId, aCustomerCode)) {
    case tkClusterCacheValue::ctcv_True:
      lResult = true;
      break;
    case tkClusterCacheValue::ctcv_False:
      lResult = false;
      break;
    case tkClusterCacheValue::ctcv_NotFound:
      break;
  }
  if (aClusterType == tkClusterType::ct_LoyaltyCustomer)
    fLoader->ProcessInfoMessage(
        "IsLoyaltyCustomerValid MorbelinDown => Search for generic item in ClusterCache => Result [" +
        std::string(lResult ? "true" : "false") + "]");
  else
    fLoader->ProcessInfoMessage("IsCustomerValid MorbelinDown => Search for generic item in ClusterCache => Result [" +
                                std::string(lResult ? "-1" : "0") + "]");
  return lResult;
}

}  // namespace promoe
