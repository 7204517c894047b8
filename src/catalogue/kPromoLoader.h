#pragma once

#include <chrono>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "base/Currency.h"
#include "base/DateTime.h"
#include "catalogue/LoaderEvents.h"
#include "catalogue/LoaderOptions.h"
#include "catalogue/PromoEnums.h"
#include "catalogue/tZR_PromoUsageLimit.h"
#include "catalogue/tZR_RaffleTicket.h"
#include "platform/IHttpTransport.h"

namespace promoe {

class kDateRangeList;
class kDynamicCluster;
class LoaderLog;
class kPromoBenefit;
class kPromoCampaign;
class kPromoDefinition;
class RecordFetcher;
class TransactionLookups;
class tZR_LoaderFilesCache;
class tZR_LogWriter;
class tZR_MorbelinClient;
struct tZR_BasketPromo;

// Reads the promotion catalogue record by record, from the data platform or from the cache files,
// and answers the look-ups that only the platform can answer during a transaction. It keeps no
// catalogue: each link record goes to OnLoadLink, whose handler asks for the campaign, definition,
// translations and clusters the link names.
//
// Calling order: options (LoaderOptions), Server, Environment, Token and Logger; LoadLinks (the
// fetches run from within OnLoadLink); then the two error flags tell whether the load was complete.
//
// Threads: the options, Server, Environment, Token, Logger and the event handlers are set before the
// load and constant afterwards. The load and its fetches run on the one thread that loads the
// instance (RecordFetcher, which alone touches the error flags); the transaction look-ups run on
// concurrent transaction threads, side by side (TransactionLookups). Each operation below forwards
// to the one of the two that does it, where it is described.
class kPromoLoader : public LoaderOptions {
 public:
  // The client connects with a 10 s timeout; aTransport replaces the system's HTTP transport (tests).
  kPromoLoader(const std::string& aFilesCacheDirectory, const std::string& aTempFilesCacheDirectory,
               const std::string& aClusteFileCacheDirectory, bool aEnableMorbelinClientLog, bool aUseCacheFiles,
               std::unique_ptr<IHttpTransport> aTransport = nullptr);
  ~kPromoLoader();
  kPromoLoader(const kPromoLoader&) = delete;
  kPromoLoader& operator=(const kPromoLoader&) = delete;

  std::chrono::milliseconds LookupBackOff() const;
  void SetLookupBackOff(std::chrono::milliseconds aValue);

  bool ErrorOnLoadFromCacheFiles() const;
  void SetErrorOnLoadFromCacheFiles(bool aValue);
  bool ErrorOnLoadFromMorbelin() const;
  void SetErrorOnLoadFromMorbelin(bool aValue);

  // Text of the last error reported.
  std::string LastError() const;

  tZR_MorbelinClient& Client() { return *fClient; }
  tZR_LoaderFilesCache& FilesCache() { return *fFilesCache; }

  // The client's server address, environment and bearer token.
  std::string Server() const;
  void SetServer(const std::string& aValue);
  std::string Environment() const;
  void SetEnvironment(const std::string& aValue);
  std::string Token() const;
  void SetToken(const std::string& aValue);

  // Not owned. Also places the client's diagnostic files under the writer's directory less its
  // "LogFiles" part. Without a writer, messages go to the application log.
  tZR_LogWriter* Logger() const;
  void SetLogger(tZR_LogWriter* aValue);

  tkMessageEvent OnError;        // (let_error, text) for each error
  tkMessageEvent OnInfoMessage;  // (let_info, text) for each information message
  tkLoadLinkEvent OnLoadLink;    // each link record

  // The load thread's (RecordFetcher).
  bool LoadLinks(bool& aMorbelinDown);
  std::unique_ptr<kPromoCampaign> GetCampaign(const std::string& aCode);
  std::unique_ptr<kPromoDefinition> GetPromoDefinition(const std::string& aCode);
  void GetCampaignTranslatable(kPromoCampaign& aPromoCampaign);
  void GetPromoDefinitionTranslatable(kPromoDefinition& aPromoDefinition);
  void GetPromoBenefitTranslatable(const std::string& aDefinitionCode, kPromoBenefit& aPromoBenefit);
  std::vector<std::string> GetProductCluster(const std::string& aCode);
  std::vector<std::string> GetStoreCluster(const std::map<std::string, std::string>& aManagedStores,
                                           const std::string& aCode);
  std::unique_ptr<kDynamicCluster> GetDynamicCluster(tkClusterType aType, const std::string& aCode);
  std::string GetStoreOfficialPriceGroup(const std::string& aCode);
  std::string GetStoreLanguage(const std::string& aCode);

  // The transaction threads' (TransactionLookups); safe on concurrent threads, so const.
  bool IsInDynamicCluster(const kDynamicCluster& aCluster, const std::string& aCode, const std::string& aStoreCode,
                          bool& aMorbelinDown) const;
  int32_t GetPromoDefinitionUsage(const kPromoDefinition& aPromoDefinition,
                                  const kDateRangeList& aCampaignValidityDateRanges, const std::string& aStoreCode,
                                  const std::string& aLoyaltyCustomerCode, const std::string& aCustomerCode,
                                  const std::vector<std::string>& aUsageItemsToIgnore, DateTime aDeliveryDateTime,
                                  const kDateRangeList& aCampaignDeliveryDateRanges) const;
  tZR_PromoUsageLimit GetPromoDefinitionUsageByRule(
      const kPromoDefinition& aPromoDefinition, const std::string& aUsageLimitRuleCode, const std::string& aStoreCode,
      const std::string& aLoyaltyCustomerCode, DateTime aDeliveryDateTime, const std::string& aCustomerCode,
      const std::string& aCouponTypeCode, const std::string& aCouponBarCode,
      const std::vector<std::string>& aUsageItemsToIgnore, const std::vector<tZR_BasketPromo>& aBasketPromos,
      std::string& aError) const;
  std::vector<tZR_RaffleTicket> GetRaffleTickets(const std::string& aDocumetId, const std::string& aPromoDefinitionCode,
                                                 const std::string& aCampaignCode, const std::string& aContestCode,
                                                 int32_t aNrTickets, bool aAtLeastOneTicketAvailable,
                                                 std::string& aError) const;
  Currency GetPrice(const std::string& aProduct, const std::string& aPriceGroup) const;

  // The date formulas of usage-limit periods (PeriodDateFormula.h).
  static bool CalcDate(DateTime aDateStart, const std::string& aOperations, DateTime& aResultDate);
  static bool ApplyOperatorToDate(DateTime aDate, const std::string& aOperator, DateTime& aResultDate);

  // The loader's messages (LoaderLog); safe on concurrent threads.
  void ProcessError(const std::string& aText);
  void ProcessInfoMessage(const std::string& aText);
  void LogElapsed(const std::string& aText);

 private:
  // Declared first, so the cache files and the two workers may report until they are gone.
  std::unique_ptr<LoaderLog> fLog;
  // Guards itself; callers hold its Guard() around a request and the reading of its outcome.
  std::unique_ptr<tZR_MorbelinClient> fClient;
  std::unique_ptr<tZR_LoaderFilesCache> fFilesCache;
  std::unique_ptr<RecordFetcher> fRecords;
  std::unique_ptr<TransactionLookups> fLookups;
};

}  // namespace promoe
