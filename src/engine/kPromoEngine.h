#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "base/Currency.h"
#include "base/DateTime.h"
#include "base/TraceText.h"
#include "base/tZR_MessageType.h"
#include "benefits/IBenefitServices.h"
#include "catalogue/ClusterMembershipIndex.h"
#include "catalogue/PromoCollections.h"
#include "catalogue/kClusterCache.h"
#include "catalogue/kPromoLoader.h"
#include "document/DocumentOptions.h"
#include "engine/EngineTrace.h"
#include "engine/kAnalyzePromoResult.h"
#include "engine/kConcludePromoResult.h"
#include "engine/kPromoSolverItem.h"
#include "evaluation/DefinitionsByCode.h"
#include "platform/IHttpTransport.h"

namespace promoe {

class kPromoBenefit;
class kGetCustomerPromoDocument;
class kPromoDocument;
class tZR_LogWriter;
struct kPromoCouponType;
struct kPromoTenderType;

// The object behind one loaded promotion catalogue: the stores it serves, the catalogue (campaigns,
// definitions, links, clusters), the per-store priority index of candidates and the analysis of a
// candidate against a transaction document.
//
// Calling order: construction, SetLogger, AddManagedStore for each served store, LoadConfig, then any
// number of transaction calls, then Reset and destruction.
//
// Locking. The engine has no lock of its own. Everything it holds is constant once LoadConfig has
// returned: set-up, LoadConfig, ProcessLink, BuildSolverItemList and Reset run only on an instance that
// no transaction uses (a fresh instance, or one the host holds exclusively). The transaction calls are
// const and run in parallel on several threads; they read the catalogue and write only to the
// document of their call, with two exceptions that guard themselves: the cluster cache, which stores
// membership answers, and the loader, whose platform look-ups serialise on its client.
//
// The engine is the benefit calculators' IBenefitServices, whose Trace and TraceDecision write every
// trace line straight into the log batch of the calling thread, without a virtual call.
class kPromoEngine final : public IBenefitServices {
 public:
  // The loader reads and writes the cache files in the three directories (relative to the current
  // directory), or only reads them with aUseCacheFiles; aTransport replaces the HTTP transport (tests).
  kPromoEngine(const std::string& aFilesCacheDirectory, const std::string& aTempFilesCacheDirectory,
               const std::string& aClusteFileCacheDirectory, bool aEnableMorbelinClientLog, bool aUseCacheFiles,
               std::unique_ptr<IHttpTransport> aTransport = nullptr);
  // Saves the cluster cache when the loader's SaveClusterCacheToFile is set and it holds answers the
  // file lacks.
  ~kPromoEngine();
  kPromoEngine(const kPromoEngine&) = delete;
  kPromoEngine& operator=(const kPromoEngine&) = delete;

  // The trace goes to aLogger (not owned; it outlives the engine), or to the application log while
  // none is set. The loader writes to the same writer.
  void SetLogger(tZR_LogWriter* aLogger);
  tZR_LogWriter* Logger() const { return fLogger; }
  // Writes "[" + aDocumentId + "] " + aText: the error lines about a document.
  void Log(tZR_MessageType aEntryType, const std::string& aDocumentId, const std::string& aText) const;
  // The trace lines about a document (Trace, TraceDecision, TraceTo, TraceDecisionTo) are
  // IBenefitServices'; the level is the one SetEngineTrace sets.

  // Set-up, before LoadConfig.

  // Adds a served store with an empty official price group. Throws std::invalid_argument when the
  // code is already served: one store must not be served twice.
  void AddManagedStore(const std::string& aStore);
  // Options of the document reader and writer of this instance.
  DocumentOptions& Options() { return fDocumentOptions; }
  const DocumentOptions& Options() const { return fDocumentOptions; }
  // This instance's own temporary cache directory.
  const std::string& TempFilesCacheDirectory() const;
  // The trace level, full until set; the document reader's and writer's dumps are step lines.
  void SetEngineTrace(tkEngineTrace aValue);
  tkEngineTrace EngineTrace() const { return fEngineTrace; }

  // Loading.

  // Loads the catalogue through the loader (links, then what each link names) and builds the solver
  // item list; with the platform down, the membership answers of the cluster cache file too. Answers
  // the loader's LoadLinks result: when false, no store has a candidate.
  bool LoadConfig();
  // The loader's link handler: fetches the stores, campaign, definition and clusters that the link
  // names and records the link. A link whose stores, campaign or definition cannot be had, or whose
  // definition is disabled, is logged and skipped.
  void ProcessLink(const std::string& aCampaign, const std::string& aPromoDefinition, const std::string& aSalesChannel,
                   const std::string& aStoreCluster);
  // One kPromoSolverItem per managed store: its candidates grouped by priority, highest first, each
  // group in ascending UTF-16 code-unit order of definition code. Also fills the stores' official price
  // groups and languages, and first indexes the product clusters (IndexProductClusters).
  void BuildSolverItemList();
  // Builds the product-cluster index of the clusters loaded and gives each trigger and benefit the
  // number of its cluster. Run again whenever clusters or definitions are added.
  void IndexProductClusters();
  // Forgets the catalogue, first saving the cluster cache when aSaveClusterCache and the loader's
  // SaveClusterCacheToFile are set. The managed stores and the loader with its options stay.
  void Reset(bool aSaveClusterCache);

  // Transactions: concurrent, const.

  // Eligibility and trigger counts of one candidate for the document, tentative use marked on its
  // lines and payment use confirmed (see PromoAnalyzer). Platform look-up failures are neutral
  // answers; an exception of a look-up propagates.
  std::unique_ptr<kAnalyzePromoResult> AnalyzePromo(kPromoDocument& aDocument, const kPromoSolverSub2Item& aItem) const;
  // Membership of a (loyalty) customer in a customer cluster, for one document: the cluster cache's
  // answer for the document, else the platform's (stored for the document), else, with the platform
  // down, the cache's answer for any document. False when the cluster is not loaded.
  bool IsLoyaltyCustomerValid(const std::string& aClusterCode, const std::string& aDocumentId,
                              const std::string& aStore, const std::string& aCustomerCode) const;
  bool IsCustomerValid(const std::string& aClusterCode, const std::string& aDocumentId, const std::string& aStore,
                       const std::string& aCustomerCode) const;
  // Whether the loaded product cluster lists the code, without regard to case; false for a cluster
  // that is not loaded (an empty code included).
  bool IsProductInCluster(const std::string& aProductCode, const std::string& aClusterCode) const;
  // The first tender (coupon) type whose code equals aCode exactly, with its required amount (quantity).
  static bool FindTenderType(const std::vector<kPromoTenderType>& aTenderTypes, const std::string& aCode,
                             Currency& aAmount);
  static bool FindCouponType(const std::vector<kPromoCouponType>& aCouponTypes, const std::string& aCode,
                             int32_t& aQuantity);

  // Application of the catalogue to a document (kPromoEngine_ApplyPromo.cpp, kPromoEngine_ConcludePromo.cpp,
  // kPromoEngine_AssignBenefit.cpp, kPromoEngine_PopulateInvolved.cpp).

  // Walks the store's priority groups, concluding promotions or offering equal ones to the host as
  // choices (see PromoApplier), then lists the lines involved in each applied promotion. An exception
  // ends the walk, is logged as an error and keeps what was concluded. Answers the elapsed milliseconds.
  int32_t ApplyPromo(kPromoDocument& aDocument) const;
  // Gives the analysed candidate its benefits: its count (at least 1) capped by the transaction and
  // period limits and the usage-limit rule, then AssignBenefit per benefit. A real conclusion that gave
  // something records the promotion as applied and confirms the tentative use of its trigger lines (for a
  // recursive definition only the count's share); a simulation changes neither. The caller clears the
  // tentative use left.
  std::unique_ptr<kConcludePromoResult> ConcludePromo(kPromoDocument& aDocument, const kPromoSolverSub2Item& aItem,
                                                      kAnalyzePromoResult& aAnalyzePromoResult,
                                                      bool aSimulateBenefitApplication,
                                                      bool aAvoidAddItemToChoose) const;
  // Chooses the lines a benefit acts on (by its target) and the lines that carry its discount (by its
  // split type), runs its calculator and adds the calculator's totals and simulated records to
  // aConcludePromoResult (may be null). A benefit on other products that finds none may instead offer
  // its product cluster as items to choose. Answers whether the calculator applied the benefit.
  bool AssignBenefit(const kPromoSolverSub2Item& aItem, const kPromoBenefit& aPromoBenefit, int32_t aPromoCount,
                     const std::map<std::string, int32_t>& aPromoCountByProduct, kPromoDocument& aDocument,
                     const kPromoDocumentLines& aTriggerLines, bool aSimulateBenefitApplication,
                     kConcludePromoResult* aConcludePromoResult, Currency aGroupByMostLessExpensiveLinesCount,
                     const std::string& aTriggerCouponBarcode, tZR_PromoUsageLimit* aPromoUsageLimit,
                     bool aAvoidAddItemToChoose) const;
  // Per applied promotion, the lines with confirmed trigger quantity and the lines that received its
  // benefit.
  void PopulatePromoTriggersInvolved(kPromoDocument& aDocument) const;
  void PopulatePromoBenefitsInvolved(kPromoDocument& aDocument) const;

  // The customer requests (kPromoEngine_GetCustomerPromos.cpp, kPromoEngine_GetCustomerPrices.cpp). A failure ends the
  // evaluation, is logged as an error and keeps what the document gained; both answer the elapsed milliseconds.

  // Lists the store's promotions that the request's customers may still use, with their counts and
  // descriptions in the request's language (the store's by default); no trigger is evaluated.
  int32_t GetCustomerPromos(kGetCustomerPromoDocument& aDocument) const;
  // Adds a line and an applied record for the candidate when it is eligible and its limits leave a use.
  void AnalyzeCustomerPromo(kGetCustomerPromoDocument& aDocument, const kPromoSolverSub2Item& aItem) const;
  // Tries every promotion of the store on each product line by itself and gives it its discounts.
  int32_t GetCustomerPrices(kPromoDocument& aDocument) const;
  // The candidate on each line in turn (see CustomerPriceAnalyzer); aPromoCouponUsed is the request's
  // coupon type once a promotion has used it.
  void AnalyzePromoCustomerPrice(kPromoDocument& aDocument, const kPromoSolverSub2Item& aItem,
                                 std::string& aPromoCouponUsed) const;

  // The report of the loaded catalogue (SaveLoadedData.cpp): options, stores, links, campaigns and
  // definitions, with the bearer token masked.
  std::string SaveLoadedData() const;

  // The catalogue. The mutable forms are for loading and for building a catalogue in code; use them
  // only while no transaction runs.

  // Carries the instance's options, the log helpers (ProcessInfoMessage, LogElapsed) and the platform
  // look-ups. A transaction gets the const form: its look-ups guard themselves, so they are const.
  kPromoLoader& Loader() { return *fLoader; }
  const kPromoLoader& Loader() const { return *fLoader; }
  // Served store code -> official price group code.
  const std::map<std::string, std::string>& ManagedStores() const override { return fManagedStores; }
  // Served store code -> language code (stores with a language only).
  const std::map<std::string, std::string>& StoresLanguage() const override { return fStoresLanguage; }
  const kStoreClusters& StoreClusters() const { return fStoreClusters; }
  const kProductClusters& ProductClusters() const { return fProductClusters; }
  kProductClusters& ProductClusters() { return fProductClusters; }
  // The clusters as of the last IndexProductClusters.
  const ClusterMembershipIndex& ProductClusterIndex() const { return fProductClusterIndex; }
  const kDynamicClusters& LoyaltyCustomerClusters() const { return fLoyaltyCustomerClusters; }
  kDynamicClusters& LoyaltyCustomerClusters() { return fLoyaltyCustomerClusters; }
  const kDynamicClusters& CustomerClusters() const { return fCustomerClusters; }
  kDynamicClusters& CustomerClusters() { return fCustomerClusters; }
  const kPromoCampaignList& CampaignList() const { return fCampaignList; }
  kPromoCampaignList& CampaignList() { return fCampaignList; }
  const DefinitionsByCode& PromoDefinitionList() const override { return fPromoDefinitionList; }
  DefinitionsByCode& PromoDefinitionList() { return fPromoDefinitionList; }
  const kPromoLinkList& LinkList() const { return fLinkList; }
  kPromoLinkList& LinkList() { return fLinkList; }
  const kPromoSolverItemList& SolverItemList() const { return fSolverItemList; }
  // Membership answers; guards itself, so transactions may store answers in it.
  kClusterCache& ClusterCache() { return *fClusterCache; }
  const kClusterCache& ClusterCache() const { return *fClusterCache; }
  // When the last LoadConfig finished loading links.
  DateTime LoadDateTime() const { return fLoadDateTime; }

  // The loader's transaction look-ups, which guard themselves.
  Currency GetPrice(const std::string& aProduct, const std::string& aPriceGroup) const override;
  std::vector<tZR_RaffleTicket> GetRaffleTickets(const std::string& aDocumetId, const std::string& aPromoDefinitionCode,
                                                 const std::string& aCampaignCode, const std::string& aContestCode,
                                                 int32_t aNrTickets, bool aAtLeastOneTicketAvailable,
                                                 std::string& aError) const override;

 private:
  void WriteTraceLine(const std::string& aLine) const override;

  bool IsInCustomerCluster(tkClusterType aClusterType, const kDynamicClusters& aClusters,
                           const std::string& aClusterCode, const std::string& aDocumentId, const std::string& aStore,
                           const std::string& aCustomerCode) const;
  // Writes the cluster cache file when the option is set and the cache holds answers the file lacks;
  // aOperation names the caller in the report. aReportWorth adds the report of whether it does.
  void SaveClusterCache(const std::string& aOperation, bool aReportWorth);

  // Constant after LoadConfig.
  std::unique_ptr<kPromoLoader> fLoader;  // guards its own transaction look-ups
  std::map<std::string, std::string> fManagedStores;
  std::map<std::string, std::string> fStoresLanguage;
  kStoreClusters fStoreClusters;
  kProductClusters fProductClusters;
  ClusterMembershipIndex fProductClusterIndex;
  kDynamicClusters fLoyaltyCustomerClusters;
  kDynamicClusters fCustomerClusters;
  kPromoCampaignList fCampaignList;
  DefinitionsByCode fPromoDefinitionList;
  kPromoLinkList fLinkList;  // load order; borrows from the dictionaries above
  kPromoSolverItemList fSolverItemList;
  DocumentOptions fDocumentOptions;
  tZR_LogWriter* fLogger = nullptr;
  tkEngineTrace fEngineTrace = tkEngineTrace::et_full;
  DateTime fLoadDateTime;

  // Written by transactions; guarded by its own lock.
  std::unique_ptr<kClusterCache> fClusterCache;
};

}  // namespace promoe
