#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace promoe {

// The options of an instance that its loader carries: set before the load and constant afterwards,
// so the load thread and the transaction threads read them without a lock.
class LoaderOptions {
 public:
  bool InfoMessages() const { return fInfoMessages; }  // carried; nothing reads it
  void SetInfoMessages(bool aValue) { fInfoMessages = aValue; }
  // Links of campaigns that ended up to NrPastDaysLoaded days ago are loaded too. Default false.
  bool LoadOldCampaigns() const { return fLoadOldCampaigns; }
  void SetLoadOldCampaigns(bool aValue) { fLoadOldCampaigns = aValue; }
  bool CumulativeLogicOnBenefit() const { return fCumulativeLogicOnBenefit; }
  void SetCumulativeLogicOnBenefit(bool aValue) { fCumulativeLogicOnBenefit = aValue; }
  bool EnablePromoChoices() const { return fEnablePromoChoices; }
  void SetEnablePromoChoices(bool aValue) { fEnablePromoChoices = aValue; }
  int32_t NrPastDaysLoaded() const { return fNrPastDaysLoaded; }
  void SetNrPastDaysLoaded(int32_t aValue) { fNrPastDaysLoaded = aValue; }
  // Extra attempts per platform request: each request is tried NrRetry + 1 times. Default 0.
  int32_t NrRetry() const { return fNrRetry; }
  void SetNrRetry(int32_t aValue) { fNrRetry = aValue; }
  // Asked after each failed attempt of a load; true (the load's deadline has passed, or the load was
  // cancelled) ends the attempts of that request at once. None: every attempt is made.
  void SetStopRetrying(std::function<bool()> aStopRetrying) { fStopRetrying = std::move(aStopRetrying); }
  bool RetriesStopped() const { return fStopRetrying && fStopRetrying(); }
  bool SaveClusterCacheToFile() const { return fSaveClusterCacheToFile; }
  void SetSaveClusterCacheToFile(bool aValue) { fSaveClusterCacheToFile = aValue; }
  // Created empty; carried for the owner.
  std::vector<std::string>& Stores() { return fStores; }
  // Definitions whose enabled text is "test" count as enabled. Default false.
  bool LoadTestPromo() const { return fLoadTestPromo; }
  void SetLoadTestPromo(bool aValue) { fLoadTestPromo = aValue; }
  bool PromoEngineTestInstance() const { return fPromoEngineTestInstance; }
  void SetPromoEngineTestInstance(bool aValue) { fPromoEngineTestInstance = aValue; }
  // Loyalty-customer membership is asked of the platform's CRM service instead of a view. Default false.
  bool EnableLoyaltyCustomerCrmService() const { return fEnableLoyaltyCustomerCrmService; }
  void SetEnableLoyaltyCustomerCrmService(bool aValue) { fEnableLoyaltyCustomerCrmService = aValue; }
  // Carried for the host; the client's own diagnostic switch is set at construction.
  bool EnableMorbelinClientLog() const { return fEnableMorbelinClientLog; }
  void SetEnableMorbelinClientLog(bool aValue) { fEnableMorbelinClientLog = aValue; }
  // Read only cache files; never call the platform.
  bool UseCacheFiles() const { return fUseCacheFiles; }
  void SetUseCacheFiles(bool aValue) { fUseCacheFiles = aValue; }
  // Passed as the smart-view flag to every view request. Default false.
  bool SmartProcessCustomView() const { return fSmartProcessCustomView; }
  void SetSmartProcessCustomView(bool aValue) { fSmartProcessCustomView = aValue; }
  bool EnableCartLinePreOrder() const { return fEnableCartLinePreOrder; }
  void SetEnableCartLinePreOrder(bool aValue) { fEnableCartLinePreOrder = aValue; }
  bool EnableCartLineRowSplit() const { return fEnableCartLineRowSplit; }
  void SetEnableCartLineRowSplit(bool aValue) { fEnableCartLineRowSplit = aValue; }
  // Bound on each transaction look-up, its connection included: a sale waits no longer for the
  // platform. 5 s by default.
  std::chrono::milliseconds LookupTimeout() const { return fLookupTimeout; }
  void SetLookupTimeout(std::chrono::milliseconds aValue) { fLookupTimeout = aValue; }

 private:
  bool fInfoMessages = false;
  bool fLoadOldCampaigns = false;
  bool fCumulativeLogicOnBenefit = false;
  bool fEnablePromoChoices = false;
  int32_t fNrPastDaysLoaded = 0;
  int32_t fNrRetry = 0;
  std::function<bool()> fStopRetrying;
  bool fSaveClusterCacheToFile = false;
  std::vector<std::string> fStores;
  bool fLoadTestPromo = false;
  bool fPromoEngineTestInstance = false;
  bool fEnableLoyaltyCustomerCrmService = false;
  bool fEnableMorbelinClientLog = false;
  bool fUseCacheFiles = false;
  bool fSmartProcessCustomView = false;
  bool fEnableCartLinePreOrder = false;
  bool fEnableCartLineRowSplit = false;
  std::chrono::milliseconds fLookupTimeout{5000};
};

}  // namespace promoe
