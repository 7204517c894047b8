/*
 * Owns the loaded catalogue, its cluster cache and the loader, and ties them to logging and to the
 * analysis of documents. The loader reports each link through a callback that ends in ProcessLink;
 * prices and raffle tickets are asked of the loader, and an analysis is run by a PromoAnalyzer.
 * Reset empties the catalogue for a new load, and both Reset and the destructor can first save the
 * cluster cache to file.
 */
#include "engine/kPromoEngine.h"

#include <stdexcept>

#include "base/TextUtils.h"
#include "base/tZR_Application.h"
#include "base/tZR_LogWriter.h"
#include "catalogue/kPromoCouponType.h"
#include "catalogue/kPromoTenderType.h"
#include "catalogue/tZR_LoaderFilesCache.h"
#include "document/kPromoDocument.h"
#include "engine/PromoAnalyzer.h"

namespace promoe {

namespace {}  // namespace

kPromoEngine::kPromoEngine(const std::string& aFilesCacheDirectory, const std::string& aTempFilesCacheDirectory,
                           const std::string& aClusteFileCacheDirectory, bool aEnableMorbelinClientLog,
                           bool aUseCacheFiles, std::unique_ptr<IHttpTransport> aTransport)
    : fLoader(std::make_unique<kPromoLoader>(aFilesCacheDirectory, aTempFilesCacheDirectory, aClusteFileCacheDirectory,
                                             aEnableMorbelinClientLog, aUseCacheFiles, std::move(aTransport))),
      fClusterCache(std::make_unique<kClusterCache>()) {
  // The callback captures this, so the engine must stay at its address for as long as the loader
  // may call it.
  fLoader->OnLoadLink = [this](const std::string& aCampaign, const std::string& aPromoDefinition,
                               const std::string& aSalesChannel, const std::string& aStoreCluster) {
    ProcessLink(aCampaign, aPromoDefinition, aSalesChannel, aStoreCluster);
  };
  SetEngineTrace(tkEngineTrace::et_full);
}

kPromoEngine::~kPromoEngine() {
  try {
    // The message stands inside the try as well, because logging can throw just as saving can.
    fLoader->ProcessInfoMessage("kPromoEngine.Destroy");
    SaveClusterCache("kPromoEngine.Destroy", /*aReportWorth=*/false);
  } catch (...) {
    // A destructor must not throw; the file keeps its earlier answers.
  }
}

// The pointer is borrowed and is still used while the engine is destroyed, so the logger must
// outlive the engine or be replaced first. With null, the engine's own lines go to the application
// log.
void kPromoEngine::SetLogger(tZR_LogWriter* aLogger) {
  fLogger = aLogger;
  fTraceWriter = aLogger;
  fLoader->SetLogger(aLogger);
}

void kPromoEngine::Log(tZR_MessageType aEntryType, const std::string& aDocumentId, const std::string& aText) const {
  const std::string lLine = "[" + aDocumentId + "] " + aText;
  if (fLogger)
    fLogger->Write(aEntryType, lLine);
  else
    Application().Log(aEntryType, lLine);
}

void kPromoEngine::WriteTraceLine(const std::string& aLine) const {
  if (fLogger)
    fLogger->Write(tZR_MessageType::let_info, aLine);
  else
    Application().Log(tZR_MessageType::let_info, aLine);
}

void kPromoEngine::SetEngineTrace(tkEngineTrace aValue) {
  fEngineTrace = aValue;
  // Full tracing sets both flags, et_off clears both, and a level in between traces decisions but
  // not steps.
  fTracesSteps = aValue == tkEngineTrace::et_full;
  fTracesDecisions = aValue != tkEngineTrace::et_off;
  if (aValue != tkEngineTrace::et_full) {
    // Drops the hook set by an earlier full level, so that document steps are no longer passed to
    // Trace.
    fDocumentOptions.fLog = nullptr;
    return;
  }
  fDocumentOptions.fLog = [this](const std::string& aDocumentId, const std::string& aText) {
    Trace(aDocumentId, aText);
  };
}

void kPromoEngine::AddManagedStore(const std::string& aStore) {
  // emplace leaves an existing entry alone and reports false, so a repeated store throws while the
  // first registration stays intact.
  if (!fManagedStores.emplace(aStore, std::string()).second)
    throw std::invalid_argument("Store '" + aStore + "' is listed more than once in Store");
}

const std::string& kPromoEngine::TempFilesCacheDirectory() const { return fLoader->FilesCache().TempDirectory(); }

void kPromoEngine::Reset(bool aSaveClusterCache) {
  fLoader->ProcessInfoMessage(std::string("kPromoEngine.Reset aSaveClusterCache [") + FlagText(aSaveClusterCache) +
                              "] fLoader.SaveClusterCacheToFile [" + FlagText(fLoader->SaveClusterCacheToFile()) + "]");
  // Saving has to come first: the cache object is replaced further down, and its answers would be
  // lost. Managed stores, logger and trace level survive a reset.
  if (aSaveClusterCache) SaveClusterCache("kPromoEngine.Reset", /*aReportWorth=*/true);
  // Links and solver items borrow from the dictionaries; nothing reads them between these steps.
  fCampaignList.clear();
  fPromoDefinitionList.clear();
  fStoreClusters.clear();
  fProductClusters.clear();
  fProductClusterIndex = ClusterMembershipIndex();
  fLinkList.clear();
  fSolverItemList.clear();
  fLoyaltyCustomerClusters.clear();
  fCustomerClusters.clear();
  fClusterCache = std::make_unique<kClusterCache>();
  fStoresLanguage.clear();
}

// ToFileText both builds the text and decides, through lWorthSaving, whether it deserves a file.
// The file is written only if that holds and the loader's SaveClusterCacheToFile setting is on;
// aReportWorth merely adds a log line.
void kPromoEngine::SaveClusterCache(const std::string& aOperation, bool aReportWorth) {
  bool lWorthSaving = false;
  const std::string lText = fClusterCache->ToFileText(lWorthSaving);
  if (aReportWorth) fLoader->ProcessInfoMessage(aOperation + " lSaveClusterCache [" + FlagText(lWorthSaving) + "]");
  if (!lWorthSaving || !fLoader->SaveClusterCacheToFile()) return;
  fLoader->ProcessInfoMessage(aOperation + " Save ClusterCache.txt => [" + lText + "]");
  fLoader->FilesCache().WriteClusterCacheFile(lText);
}

std::unique_ptr<kAnalyzePromoResult> kPromoEngine::AnalyzePromo(kPromoDocument& aDocument,
                                                                const kPromoSolverSub2Item& aItem) const {
  return PromoAnalyzer(*this, aDocument, aItem).Run();
}

// Answers from the index, not from fProductClusters, so the two must be filled and cleared
// together, as Reset does.
bool kPromoEngine::IsProductInCluster(const std::string& aProductCode, const std::string& aClusterCode) const {
  return fProductClusterIndex.Contains(aProductCode, aClusterCode);
}

Currency kPromoEngine::GetPrice(const std::string& aProduct, const std::string& aPriceGroup) const {
  return fLoader->GetPrice(aProduct, aPriceGroup);
}

std::vector<tZR_RaffleTicket> kPromoEngine::GetRaffleTickets(
    const std::string& aDocumetId, const std::string& aPromoDefinitionCode, const std::string& aCampaignCode,
    const std::string& aContestCode, int32_t aNrTickets, bool aAtLeastOneTicketAvailable, std::string& aError) const {
  return fLoader->GetRaffleTickets(aDocumetId, aPromoDefinitionCode, aCampaignCode, aContestCode, aNrTickets,
                                   aAtLeastOneTicketAvailable, aError);
}

// The first entry with the code wins and amounts are not summed: for A with 10 and again A with 5,
// aAmount becomes 10. When nothing matches, aAmount keeps the caller's value, so check the result
// before using it.
bool kPromoEngine::FindTenderType(const std::vector<kPromoTenderType>& aTenderTypes, const std::string& aCode,
                                  Currency& aAmount) {
  for (const kPromoTenderType& lTenderType : aTenderTypes) {
    if (lTenderType.fCode != aCode) continue;
    aAmount = lTenderType.fAmount;
    return true;
  }
  return false;
}

// Same contract as FindTenderType, with a quantity: first match only, and aQuantity is untouched
// on false.
bool kPromoEngine::FindCouponType(const std::vector<kPromoCouponType>& aCouponTypes, const std::string& aCode,
                                  int32_t& aQuantity) {
  for (const kPromoCouponType& lCouponType : aCouponTypes) {
    if (lCouponType.fCode != aCode) continue;
    aQuantity = lCouponType.fQuantity;
    return true;
  }
  return false;
}

}  // namespace promoe
