#pragma once

#include <chrono>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "base/Currency.h"
#include "base/DateTime.h"
#include "catalogue/tZR_PromoUsageLimit.h"
#include "catalogue/tZR_RaffleTicket.h"
#include "platform/IHttpTransport.h"
#include "platform/LookupBackOffWindow.h"

namespace promoe {

class kDateRangeList;
class kDynamicCluster;
class LoaderLog;
class LoaderOptions;
class kPromoDefinition;
class tZR_MorbelinClient;
struct tZR_BasketPromo;

// The look-ups that only the platform can answer during a transaction: usage counts and limits,
// membership of customer clusters, raffle tickets and prices. They run on concurrent transaction
// threads, side by side: each makes a client of its own on the shared transport (so one slow answer
// holds only its own till), bounded by LookupTimeout; after one could not reach the platform, those
// of the back-off window answer at once as failed calls. The price cache has a lock of its own.
class TransactionLookups {
 public:
  // Borrows the options and the log from the loader that owns it; each look-up's client takes the
  // server, environment, token and diagnostic settings of aLoadClient, and sends on aTransport.
  TransactionLookups(const LoaderOptions& aOptions, LoaderLog& aLog, std::shared_ptr<IHttpTransport> aTransport,
                     const tZR_MorbelinClient& aLoadClient);

  // After a look-up could not reach the platform, the look-ups of this long answer at once as failed
  // calls (LookupBackOffWindow); the log says so once per pause. 10 s by default; 0 never pauses.
  std::chrono::milliseconds LookupBackOff() const { return fLookupBackOff.Window(); }
  void SetLookupBackOff(std::chrono::milliseconds aValue) { fLookupBackOff.SetWindow(aValue); }

  // Whether customer aCode belongs to the cluster, for a transaction in store aStoreCode.
  // aMorbelinDown tells that the platform could not be asked.
  bool IsInDynamicCluster(const kDynamicCluster& aCluster, const std::string& aCode, const std::string& aStoreCode,
                          bool& aMorbelinDown);

  // Platform failures give 0 uses, a rule with no limit applied and aError set, no tickets and aError
  // set, and price -1. A period formula with a non-numeric argument throws out of
  // GetPromoDefinitionUsage; a command answer of status 200 that is no JSON object with "success"
  // throws out of GetPromoDefinitionUsageByRule and GetRaffleTickets.
  int32_t GetPromoDefinitionUsage(const kPromoDefinition& aPromoDefinition,
                                  const kDateRangeList& aCampaignValidityDateRanges, const std::string& aStoreCode,
                                  const std::string& aLoyaltyCustomerCode, const std::string& aCustomerCode,
                                  const std::vector<std::string>& aUsageItemsToIgnore, DateTime aDeliveryDateTime,
                                  const kDateRangeList& aCampaignDeliveryDateRanges);
  tZR_PromoUsageLimit GetPromoDefinitionUsageByRule(
      const kPromoDefinition& aPromoDefinition, const std::string& aUsageLimitRuleCode, const std::string& aStoreCode,
      const std::string& aLoyaltyCustomerCode, DateTime aDeliveryDateTime, const std::string& aCustomerCode,
      const std::string& aCouponTypeCode, const std::string& aCouponBarCode,
      const std::vector<std::string>& aUsageItemsToIgnore, const std::vector<tZR_BasketPromo>& aBasketPromos,
      std::string& aError);
  std::vector<tZR_RaffleTicket> GetRaffleTickets(const std::string& aDocumetId, const std::string& aPromoDefinitionCode,
                                                 const std::string& aCampaignCode, const std::string& aContestCode,
                                                 int32_t aNrTickets, bool aAtLeastOneTicketAvailable,
                                                 std::string& aError);
  // The price of the product in the price list today, or -1. Prices above 0 are remembered per day.
  Currency GetPrice(const std::string& aProduct, const std::string& aPriceGroup);

 private:
  std::string UsageFilter(const kPromoDefinition& aPromoDefinition, const kDateRangeList& aCampaignValidityDateRanges,
                          const std::string& aStoreCode, const std::string& aLoyaltyCustomerCode,
                          const std::string& aCustomerCode, const std::vector<std::string>& aUsageItemsToIgnore,
                          DateTime aDeliveryDateTime, const kDateRangeList& aCampaignDeliveryDateRanges,
                          bool& aAskPlatform) const;
  // A client of its own for one look-up, on the shared transport and bounded by LookupTimeout; null
  // inside a back-off pause, with the pause's text in aRefusal, which the caller answers as a failed
  // call without logging it again.
  std::unique_ptr<tZR_MorbelinClient> LookupClient(std::string& aRefusal);

  const LoaderOptions& fOptions;
  LoaderLog& fLog;
  // Serves the load's client and every look-up's.
  const std::shared_ptr<IHttpTransport> fTransport;
  // Guards itself; only its settings are read here.
  const tZR_MorbelinClient& fLoadClient;
  LookupBackOffWindow fLookupBackOff{std::chrono::seconds(10)};

  std::mutex fCachePricesLock;
  std::map<std::string, Currency, std::less<>> fCachePrices;  // guarded by fCachePricesLock
};

}  // namespace promoe
