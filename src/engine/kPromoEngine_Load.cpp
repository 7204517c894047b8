/*
 * Loads the catalogue and turns it into the per-store index that the evaluations walk. LoadConfig
 * has the loader read the links; ProcessLink takes one link, fetches the stores, campaign,
 * definition and clusters it needs, each kept in a map for later links, and appends to fLinkList.
 * BuildSolverItemList must run after the last link: it numbers the product clusters and then
 * groups each managed store's links by priority. Links and index entries only point to campaigns
 * and definitions, which the engine's maps own.
 */
#include <algorithm>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "base/TextUtils.h"
#include "base/tZR_Application.h"
#include "base/tZR_LogWriter.h"
#include "catalogue/kPromoCampaign.h"
#include "catalogue/tZR_LoaderFilesCache.h"
#include "engine/kPromoEngine.h"

// Loading of the catalogue: the link handler and the per-store priority index.

namespace promoe {

namespace {

// Puts the highest priority first and orders promotions within a priority by code. Evaluations
// walk these lists front to back, so this order decides which promotion is tried first. Priorities
// are unique within a store, so a plain sort will do for them; codes can repeat when a promotion
// is linked twice, and the stable sort then keeps link order.
void SortSolverItem(kPromoSolverItem& aItem) {
  std::sort(aItem.fSubItemList.begin(), aItem.fSubItemList.end(),
            [](const auto& aLeft, const auto& aRight) { return aLeft->fPriority > aRight->fPriority; });
  for (auto& lSubItem : aItem.fSubItemList)
    std::stable_sort(lSubItem->fSub2ItemList.begin(), lSubItem->fSub2ItemList.end(),
                     [](const auto& aLeft, const auto& aRight) {
                       return CompareOrdinalUtf16(aLeft->fDefinition->fCode, aRight->fDefinition->fCode) < 0;
                     });
}

// Builds the log text of one store; each code is followed by a comma, the last one too, as in "
// Priority [10] Promos [A,B,]".
std::string SolverItemText(const kPromoSolverItem& aItem) {
  std::string lText;
  for (const auto& lSubItem : aItem.fSubItemList) {
    lText += " Priority [" + std::to_string(lSubItem->fPriority) + "] Promos [";
    for (const auto& lCandidate : lSubItem->fSub2ItemList) lText += lCandidate->fDefinition->fCode + ",";
    lText += "]";
  }
  return lText;
}

}  // namespace

bool kPromoEngine::LoadConfig() {
  // A load writes several lines per link; they reach the log thread together rather than one by one.
  const tZR_LogWriter::Batch lLoadLines(fLoader->Logger());
  // The loader may have no log writer of its own, in which case the opening line goes to the
  // application's log.
  if (tZR_LogWriter* lLoaderLog = fLoader->Logger())
    lLoaderLog->Write(tZR_MessageType::let_info, "BEGIN LoadConfig");
  else
    Application().Log(tZR_MessageType::let_info, "BEGIN LoadConfig");
  Application().StartTimer();
  bool lMorbelinDown = false;
  const bool lResult = fLoader->LoadLinks(lMorbelinDown);
  // Set after a failed load as well, so the time alone does not tell that a catalogue is in place.
  fLoadDateTime = DateTime::Now();
  if (lResult) {
    // The saved memberships are read back only if the links were loaded with lMorbelinDown set and
    // the loader is configured to keep the file. IsInCustomerCluster can then find answers in the
    // cache.
    if (lMorbelinDown && fLoader->SaveClusterCacheToFile()) {
      std::string lText;
      bool lRead = false;
      try {
        lRead = fLoader->FilesCache().ReadClusterCacheFile(lText);
      } catch (const std::exception&) {
        // An unreadable file is one that could not be read: membership is asked of the platform.
      }
      if (lRead) {
        fLoader->ProcessInfoMessage("kPromoEngine.LoadConfig Load ClusterCache.txt => [" + lText + "]");
        fClusterCache->LoadFromString(lText);
      }
    }
    // Runs only after a successful load; on failure the index is left as it was.
    BuildSolverItemList();
  }
  fLoader->LogElapsed(std::string("END LoadConfig ErrorOnLoadFromCacheFiles [") +
                      FlagText(fLoader->ErrorOnLoadFromCacheFiles()) + "] ErrorOnLoadFromMorbelin [" +
                      FlagText(fLoader->ErrorOnLoadFromMorbelin()) + "]");
  return lResult;
}

// Takes in one link, or drops it with a log line if its stores, campaign or definition cannot be
// used. The link is appended last, so a dropped one leaves no entry in fLinkList, though things
// fetched before the drop stay in their maps for other links.
void kPromoEngine::ProcessLink(const std::string& aCampaign, const std::string& aPromoDefinition,
                               const std::string& aSalesChannel, const std::string& aStoreCluster) {
  Application().StartTimer();
  const std::string lPrefix = "ProcessLink [" + aCampaign + "-" + aPromoDefinition + "-" + aStoreCluster;

  auto lStores = fStoreClusters.find(aStoreCluster);
  if (lStores == fStoreClusters.end())
    lStores = fStoreClusters.emplace(aStoreCluster, fLoader->GetStoreCluster(fManagedStores, aStoreCluster)).first;
  const std::vector<std::string>& lStoreList = lStores->second;
  // One managed store is enough to keep the link. The list may also name stores that are not
  // managed; BuildSolverItemList passes over those because it walks fManagedStores.
  if (std::none_of(lStoreList.begin(), lStoreList.end(),
                   [this](const std::string& aStore) { return fManagedStores.contains(aStore); })) {
    fLoader->LogElapsed(lPrefix + "]. No Stores found");
    return;
  }

  auto lCampaign = fCampaignList.find(aCampaign);
  if (lCampaign == fCampaignList.end()) {
    std::unique_ptr<kPromoCampaign> lLoaded = fLoader->GetCampaign(aCampaign);
    // A campaign that was not found is not remembered, so a later link naming it asks the loader
    // again.
    if (!lLoaded) {
      fLoader->LogElapsed(lPrefix + "]. No Promo Campaign info found");
      return;
    }
    fLoader->GetCampaignTranslatable(*lLoaded);
    lCampaign = fCampaignList.emplace(aCampaign, std::move(lLoaded)).first;
  }

  auto lDefinition = fPromoDefinitionList.find(aPromoDefinition);
  if (lDefinition == fPromoDefinitionList.end()) {
    std::unique_ptr<kPromoDefinition> lLoaded = fLoader->GetPromoDefinition(aPromoDefinition);
    if (!lLoaded) {
      fLoader->LogElapsed(lPrefix + "]. No Promo Definition info found");
      return;
    }
    // A disabled definition never enters the map, so no link or index entry can refer to it.
    if (!lLoaded->fEnabled) {
      fLoader->LogElapsed(lPrefix + "]. Promo Definition Disabled");
      return;
    }
    fLoader->GetPromoDefinitionTranslatable(*lLoaded);
    lDefinition = fPromoDefinitionList.emplace(aPromoDefinition, std::move(lLoaded)).first;
  }
  const kPromoDefinition& lPromoDefinition = *lDefinition->second;

  const std::string& lLoyaltyCluster = lPromoDefinition.fLoyaltyCustomers_Cluster_Code;
  // Only a cluster that was actually returned is stored. A code without one stays out of the map,
  // and IsInCustomerCluster then finds no cluster for it.
  if (!lLoyaltyCluster.empty() && !fLoyaltyCustomerClusters.contains(lLoyaltyCluster))
    if (auto lCluster = fLoader->GetDynamicCluster(tkClusterType::ct_LoyaltyCustomer, lLoyaltyCluster))
      fLoyaltyCustomerClusters.emplace(lLoyaltyCluster, std::move(lCluster));
  const std::string& lCustomerCluster = lPromoDefinition.fCustomers_Cluster_Code;
  if (!lCustomerCluster.empty() && !fCustomerClusters.contains(lCustomerCluster))
    if (auto lCluster = fLoader->GetDynamicCluster(tkClusterType::ct_Customer, lCustomerCluster))
      fCustomerClusters.emplace(lCustomerCluster, std::move(lCluster));

  // Triggers and benefits often name the same cluster, so each code is fetched once and an empty
  // code is skipped.
  const auto lAddProductCluster = [this](const std::string& aCode) {
    if (!aCode.empty() && !fProductClusters.contains(aCode))
      fProductClusters.emplace(aCode, fLoader->GetProductCluster(aCode));
  };
  for (const kPromoTrigger& lTrigger : lPromoDefinition.fTriggerList) lAddProductCluster(lTrigger.fProductCluster_Code);
  for (const kPromoBenefit& lBenefit : lPromoDefinition.fBenefitList)
    lAddProductCluster(lBenefit.fTargetProductCluster_Code);

  // The link holds plain pointers to the campaign, the definition and the store list. Their maps
  // must keep these entries in place for as long as fLinkList is used.
  fLinkList.push_back(kPromoLink{lCampaign->second.get(), &lPromoDefinition, aSalesChannel, &lStoreList});
  fLoader->LogElapsed("ProcessLink [" + aCampaign + "-" + aPromoDefinition + "-" + aSalesChannel + "-" + aStoreCluster +
                      "]");
}

// Gives each trigger and benefit the number of its cluster in the new index. The numbers belong to
// this index alone, so clusters added to fProductClusters later require another run.
void kPromoEngine::IndexProductClusters() {
  fProductClusterIndex = ClusterMembershipIndex(fProductClusters);
  for (auto& [lCode, lDefinition] : fPromoDefinitionList) {
    for (kPromoTrigger& lTrigger : lDefinition->fTriggerList)
      lTrigger.fProductClusterNumber = fProductClusterIndex.ClusterNumber(lTrigger.fProductCluster_Code);
    for (kPromoBenefit& lBenefit : lDefinition->fBenefitList)
      lBenefit.fTargetProductClusterNumber = fProductClusterIndex.ClusterNumber(lBenefit.fTargetProductCluster_Code);
  }
}

void kPromoEngine::BuildSolverItemList() {
  Application().StartTimer();
  IndexProductClusters();
  // The links of each store, in link order, from one pass over the links' store lists: a chain's store
  // cluster may list tens of thousands of stores, too many to search once per store and link.
  std::unordered_map<std::string_view, std::vector<const kPromoLink*>> lStoreLinks;
  for (const kPromoLink& lLink : fLinkList) {
    for (const std::string& lStore : *lLink.fStores) {
      std::vector<const kPromoLink*>& lLinks = lStoreLinks[lStore];
      // A store named twice in one cluster gets the link once: for the list S1, S2, S1 the last
      // entry finds this link already at the back. Comparing with the back is enough because the
      // links are handled one after another.
      if (lLinks.empty() || lLinks.back() != &lLink) lLinks.push_back(&lLink);
    }
  }
  // Lets the loop below refer to an empty list without copying one. A managed store without links
  // still gets an empty index entry, so an evaluation finds the store and simply has no
  // candidates.
  const std::vector<const kPromoLink*> lNoLinks;
  for (auto& [lStore, lPriceGroup] : fManagedStores) {
    auto& lItem = fSolverItemList[lStore];
    lItem = std::make_unique<kPromoSolverItem>(lStore);
    lPriceGroup = fLoader->GetStoreOfficialPriceGroup(lStore);
    if (std::string lLanguage = fLoader->GetStoreLanguage(lStore); !lLanguage.empty())
      fStoresLanguage[lStore] = std::move(lLanguage);
    const auto lFound = lStoreLinks.find(lStore);
    for (const kPromoLink* lLink : lFound == lStoreLinks.end() ? lNoLinks : lFound->second) {
      const int32_t lPriority = lLink->fDefinition->fPriority;
      // Links with priorities 5, 10 and 5 give two groups, 5 with the first and third link and 10
      // with the second; sorting then puts 10 in front.
      auto lSubItem = std::find_if(lItem->fSubItemList.begin(), lItem->fSubItemList.end(),
                                   [lPriority](const auto& aSubItem) { return aSubItem->fPriority == lPriority; });
      if (lSubItem == lItem->fSubItemList.end())
        lSubItem =
            lItem->fSubItemList.insert(lItem->fSubItemList.end(), std::make_unique<kPromoSolverSubItem>(lPriority));
      (*lSubItem)->fSub2ItemList.push_back(
          std::make_unique<kPromoSolverSub2Item>(lLink->fCampaign, lLink->fChannel, lLink->fDefinition));
    }
    SortSolverItem(*lItem);
    fLoader->ProcessInfoMessage("Store [" + lStore + "] : " + SolverItemText(*lItem));
  }
  fLoader->LogElapsed("BuildSolverItemList");
}

}  // namespace promoe
