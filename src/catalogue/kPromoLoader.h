#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "base/Currency.h"
#include "base/DateTime.h"
#include "base/tZR_MessageType.h"
#include "catalogue/PromoEnums.h"
#include "catalogue/tZR_PromoUsageLimit.h"
#include "catalogue/tZR_RaffleTicket.h"
#include "platform/IHttpTransport.h"
#include "platform/tLookupBackOff.h"

namespace promoe {

class kDateRangeList;
class kDynamicCluster;
class kPromoBenefit;
class kPromoCampaign;
class kPromoDefinition;
class kTranslatable;
class tZR_LoaderFilesCache;
class tZR_LogWriter;
class tZR_MorbelinClient;
struct tZR_BasketPromo;

using tkMessageEvent = std::function<void(tZR_MessageType aEntryType, const std::string& aMessage)>;
using tkLoadLinkEvent = std::function<void(const std::string& aCampaign, const std::string& aPromoDefinition,
                                           const std::string& aSalesChannel, const std::string& aStoreCluster)>;

// Reads the promotion catalogue record by record, from the data platform or from the cache files,
// and answers the look-ups that only the platform can answer during a transaction. It keeps no
// catalogue: each link record goes to OnLoadLink, whose handler asks for the campaign, definition,
// translations and clusters the link names. Every record read from the platform is written to its
// cache file at once, so a later start can load the same catalogue while the platform is down.
//
// Calling order: options, Server, Environment, Token and Logger; LoadLinks (the fetches run from
// within OnLoadLink); then the two error flags tell whether the load was complete. Platform and
// cache-file failures travel as log lines, the two error flags and neutral answers; the few
// exceptions that reach a caller are named at their operation.
//
// Threads: options, Server, Environment, Token, Logger and the event handlers are set before the
// load and constant afterwards. LoadLinks, the record and cluster fetches and the two store
// look-ups run on the one thread that loads the instance; they alone touch the error flags.
// IsInDynamicCluster, GetPromoDefinitionUsage, GetPromoDefinitionUsageByRule, GetRaffleTickets and
// GetPrice run on concurrent transaction threads, side by side: each makes a client of its own on the
// shared transport (so one slow answer holds only its own till), bounded by LookupTimeout; the price
// cache has a lock of its own, and LastError is guarded.
class kPromoLoader {
 public:
  // The client connects with a 10 s timeout; aTransport replaces libcurl (tests).
  kPromoLoader(const std::string& aFilesCacheDirectory, const std::string& aTempFilesCacheDirectory,
               const std::string& aClusteFileCacheDirectory, bool aEnableMorbelinClientLog, bool aUseCacheFiles,
               std::unique_ptr<IHttpTransport> aTransport = nullptr);
  ~kPromoLoader();
  kPromoLoader(const kPromoLoader&) = delete;
  kPromoLoader& operator=(const kPromoLoader&) = delete;

  // Options of the instance.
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
  // After a look-up could not reach the platform, the look-ups of this long answer at once as failed
  // calls (tLookupBackOff); the log says so once per pause. 10 s by default; 0 never pauses.
  std::chrono::milliseconds LookupBackOff() const { return fLookupBackOff.Window(); }
  void SetLookupBackOff(std::chrono::milliseconds aValue) { fLookupBackOff.SetWindow(aValue); }

  // Set when a record's cache file is missing, unreadable or unparsable. Cleared by LoadLinks.
  bool ErrorOnLoadFromCacheFiles() const { return fErrorOnLoadFromCacheFiles; }
  void SetErrorOnLoadFromCacheFiles(bool aValue) { fErrorOnLoadFromCacheFiles = aValue; }
  // Set when a record request failed after all attempts, or a record from the platform was
  // unparsable. Cleared by LoadLinks.
  bool ErrorOnLoadFromMorbelin() const { return fErrorOnLoadFromMorbelin; }
  void SetErrorOnLoadFromMorbelin(bool aValue) { fErrorOnLoadFromMorbelin = aValue; }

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
  tZR_LogWriter* Logger() const { return fLogger; }
  void SetLogger(tZR_LogWriter* aValue);

  tkMessageEvent OnError;        // (let_error, text) for each error
  tkMessageEvent OnInfoMessage;  // (let_info, text) for each information message
  tkLoadLinkEvent OnLoadLink;    // each link record

  // Reads the link records and reports each through OnLoadLink. aMorbelinDown tells that the
  // platform was not used (unreachable, or UseCacheFiles). False when the links could not be read or
  // the cycle stopped on a record error.
  bool LoadLinks(bool& aMorbelinDown);

  // The records; null when neither the platform nor the cache file gave a readable one.
  std::unique_ptr<kPromoCampaign> GetCampaign(const std::string& aCode);
  std::unique_ptr<kPromoDefinition> GetPromoDefinition(const std::string& aCode);
  // The translations; a cache file that exists but cannot be read throws.
  void GetCampaignTranslatable(kPromoCampaign& aPromoCampaign);
  void GetPromoDefinitionTranslatable(kPromoDefinition& aPromoDefinition);
  void GetPromoBenefitTranslatable(const std::string& aDefinitionCode, kPromoBenefit& aPromoBenefit);

  // Clusters. Product codes come sorted without regard to case (CodeListLess), ready for
  // CodeListContains. A store cluster keeps only the stores that are keys of aManagedStores.
  std::vector<std::string> GetProductCluster(const std::string& aCode);
  std::vector<std::string> GetStoreCluster(const std::map<std::string, std::string>& aManagedStores,
                                           const std::string& aCode);
  std::unique_ptr<kDynamicCluster> GetDynamicCluster(tkClusterType aType, const std::string& aCode);
  // Whether customer aCode belongs to the cluster, for a transaction in store aStoreCode.
  // aMorbelinDown tells that the platform could not be asked. Safe on concurrent threads.
  bool IsInDynamicCluster(const kDynamicCluster& aCluster, const std::string& aCode, const std::string& aStoreCode,
                          bool& aMorbelinDown);

  // Transaction look-ups; safe on concurrent threads. Platform failures give 0 uses, a rule with no
  // limit applied and aError set, no tickets and aError set, and price -1. A period formula with a
  // non-numeric argument throws out of GetPromoDefinitionUsage; a command answer of status 200 that is
  // no JSON object with "success" throws out of GetPromoDefinitionUsageByRule and GetRaffleTickets.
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
  // Store look-ups of the load: one platform attempt, then the cache file. Empty when unknown.
  std::string GetStoreOfficialPriceGroup(const std::string& aCode);
  std::string GetStoreLanguage(const std::string& aCode);

  // Date formulas of usage-limit periods: operators separated by ";" applied left to right
  // ("ms;d-1": the last day of the previous month). False, aResultDate untouched, when an operator
  // fails; a non-numeric argument or an impossible date throws std::invalid_argument.
  static bool CalcDate(DateTime aDateStart, const std::string& aOperations, DateTime& aResultDate);
  // One operator: a unit letter (d m y h n s z j) and an absolute or signed relative argument.
  static bool ApplyOperatorToDate(DateTime aDate, const std::string& aOperator, DateTime& aResultDate);

  // Keeps aText as LastError, logs it as an error, then calls OnError.
  void ProcessError(const std::string& aText);
  // Logs aText as information, then calls OnInfoMessage.
  void ProcessInfoMessage(const std::string& aText);
  // Information: indentation + aText + " " + the milliseconds of the timer it closes + " ms".
  void LogElapsed(const std::string& aText);

 private:
  enum class FetchPayload : uint8_t {
    Length,  // "Length [" + characters + "]"
    Text,    // the text itself
    None,    // nothing
  };
  // One fetch of a record, translation or cluster: its cache file, its log lines and its request.
  struct FetchPlan {
    std::string fFile;
    bool fRecord = true;              // failures set the two error flags
    bool fGuardCacheRead = true;      // a cache-file read error is reported rather than thrown
    // An empty file is a complete answer (an empty code list) rather than a write that never finished.
    bool fEmptyFileIsAnswer = false;
    std::string fUseCacheLine;
    std::string fAttemptPrefix;  // + attempt number + " : " + the client's message
    std::string fTrySearchLine;
    std::string fFoundPrefix;  // + payload
    FetchPayload fFoundPayload = FetchPayload::Length;
    std::string fNotFoundLine;
    std::string fExceptionPrefix;  // + exception text
    std::string fSavedPrefix;      // + payload
    FetchPayload fSavedPayload = FetchPayload::Length;
    // One platform attempt: true when the platform answered, with the text to cache (none when the
    // answer holds nothing to keep); false with the client's message.
    std::function<bool(std::optional<std::string>& aText, std::string& aMessage)> fRequest;
  };
  struct FetchResult {
    std::string fText;
    bool fFromCacheFile = false;
    bool fFromMorbelin = false;
  };
  struct TranslationPlan {
    std::string fOperation;
    std::string fKey;
    std::string fSavedKey;
    bool fUseCacheWithColon = false;
    std::string fClassName;
    std::string fFilter;
    std::string fFile;
    std::vector<std::string> fFields;
  };
  // An application timer for one operation. Close logs its elapsed time; a scope left by an
  // exception closes the timer without a line, so the thread's indentation stays right.
  class TimerScope {
   public:
    explicit TimerScope(kPromoLoader& aLoader);
    ~TimerScope();
    TimerScope(const TimerScope&) = delete;
    TimerScope& operator=(const TimerScope&) = delete;
    void Close(const std::string& aText);

   private:
    kPromoLoader& fLoader;
    bool fOpen = true;
  };
  using Request = std::function<bool(std::optional<std::string>&, std::string&)>;

  // "." per open timer of this thread, less one.
  static std::string Indentation();
  static std::string Payload(FetchPayload aPayload, const std::string& aText);
  static std::string SourceText(const FetchResult& aSource);
  FetchResult Fetch(const FetchPlan& aPlan);
  // One line for all the link rows that repeated an earlier one.
  void ReportMergedLinks(size_t aDuplicates);
  // NrRetry + 1, counted wide enough for any NrRetry.
  int64_t Attempts() const;
  bool RetriesStopped() const;
  // The log lines of a product or store cluster fetch, whose cache file holds one delimited line.
  static FetchPlan CodeListPlan(const std::string& aOperation, const std::string& aCode,
                                const std::string& aIndentation, const std::string& aFile);
  // GET of a "data" resource, the whole answer cached.
  Request RestRequest(std::string aClassName, std::string aId, std::string aFilter, bool aUseID);
  // A record that cannot be read marks the source it came from.
  void FlagParseError(const FetchResult& aSource);
  void Translate(const TranslationPlan& aTranslation, kTranslatable& aTranslatable);
  // One store look-up of the load: aView's first row's aColumn, saved to aFile, or read from it.
  std::string StoreLookup(const std::string& aOperation, const std::string& aCode, const std::string& aFile,
                          const std::string& aAnswerLabel, const std::string& aView, const std::string& aColumn);
  std::string UsageFilter(const kPromoDefinition& aPromoDefinition, const kDateRangeList& aCampaignValidityDateRanges,
                          const std::string& aStoreCode, const std::string& aLoyaltyCustomerCode,
                          const std::string& aCustomerCode, const std::vector<std::string>& aUsageItemsToIgnore,
                          DateTime aDeliveryDateTime, const kDateRangeList& aCampaignDeliveryDateRanges,
                          bool& aAskPlatform) const;
  void Write(tZR_MessageType aEntryType, const std::string& aText);
  // A client of its own for one transaction look-up, on the shared transport and bounded by
  // LookupTimeout; null inside a back-off pause, with the pause's text in aRefusal, which the caller
  // answers as a failed call without logging it again.
  std::unique_ptr<tZR_MorbelinClient> LookupClient(std::string& aRefusal);

  // Options: set before the load, constant afterwards.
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
  tZR_LogWriter* fLogger = nullptr;

  // Owned services. The transport serves the load's client and every look-up's. The client guards
  // itself; callers hold its Guard() around a request and the reading of its outcome.
  std::shared_ptr<IHttpTransport> fTransport;
  std::unique_ptr<tZR_MorbelinClient> fClient;
  tLookupBackOff fLookupBackOff{std::chrono::seconds(10)};
  std::unique_ptr<tZR_LoaderFilesCache> fFilesCache;

  // The loading thread's.
  bool fErrorOnLoadFromCacheFiles = false;
  bool fErrorOnLoadFromMorbelin = false;

  mutable std::mutex fLastErrorLock;
  std::string fLastError;  // guarded by fLastErrorLock

  std::mutex fCachePricesLock;
  std::map<std::string, Currency, std::less<>> fCachePrices;  // guarded by fCachePricesLock
};

}  // namespace promoe
