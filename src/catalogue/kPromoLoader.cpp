/*
 * Builds the parts that load the promotion catalogue and answer transaction look-ups, connects
 * them, and then passes each call to the part that does the work. The record fetcher and the
 * transaction look-ups share one log, one platform client and one HTTP transport, so a setting
 * made on the client here holds for both. Load calls go to the fetcher and calls made during a
 * transaction to the look-ups. Errors from the cache files come back through a handler into the
 * same log.
 */
#include "catalogue/kPromoLoader.h"

#include <filesystem>

#include "base/Utf8Path.h"
#include "base/tZR_LogWriter.h"
#include "catalogue/LoaderLog.h"
#include "catalogue/PeriodDateFormula.h"
#include "catalogue/RecordFetcher.h"
#include "catalogue/TransactionLookups.h"
#include "catalogue/kDynamicCluster.h"
#include "catalogue/kPromoCampaign.h"
#include "catalogue/kPromoDefinition.h"
#include "catalogue/tZR_LoaderFilesCache.h"
#include "platform/SharedHttpTransport.h"
#include "platform/SystemHttpTransport.h"
#include "platform/tZR_MorbelinClient.h"

namespace promoe {

namespace {

// The client's diagnostic files go under the log writer's directory without its "LogFiles" part. The
// writer holds its directory made absolute; the part under the current directory is the one it was given.
std::string WithoutLogFiles(std::string aDirectory) {
  // The error code overload keeps a failing current_path from throwing; the directory is then used
  // as it was given.
  std::error_code lError;
  const std::filesystem::path lRelative =
      Utf8Path(aDirectory).lexically_relative(std::filesystem::current_path(lError));
  // A result that is empty (no relative form, such as another drive) or starts with ".." lies
  // outside the current directory, so the absolute form stays. Under /app, "/app/data/LogFiles/x"
  // becomes "data/LogFiles/x" here and "data/x" after the loop.
  if (!lError && !lRelative.empty() && *lRelative.begin() != "..") aDirectory = PathToUtf8(lRelative);
  for (const std::string lPart : {"LogFiles\\", "LogFiles/"}) {
    // After a cut the search goes on at the same position, because the text behind it has moved up
    // to there.
    for (size_t lAt = aDirectory.find(lPart); lAt != std::string::npos; lAt = aDirectory.find(lPart, lAt))
      aDirectory.erase(lAt, lPart.size());
  }
  return aDirectory;
}

}  // namespace

// The order of the steps matters: the log comes first because the workers take a reference to it,
// and the client and the cache files must exist before the two workers that are built on them.
// OnError and OnInfoMessage are declared ahead of fLog, so they are already constructed when the
// log receives them.
kPromoLoader::kPromoLoader(const std::string& aFilesCacheDirectory, const std::string& aTempFilesCacheDirectory,
                           const std::string& aClusteFileCacheDirectory, bool aEnableMorbelinClientLog,
                           bool aUseCacheFiles, std::unique_ptr<IHttpTransport> aTransport)
    : fLog(std::make_unique<LoaderLog>(OnError, OnInfoMessage)) {
  SetUseCacheFiles(aUseCacheFiles);
  // Held as shared because two users need the same transport: the client, which gets it inside a
  // SharedHttpTransport wrapper, and the transaction look-ups, which get it directly.
  const std::shared_ptr<IHttpTransport> lTransport = aTransport ? std::move(aTransport) : NewSystemHttpTransport();
  fClient = std::make_unique<tZR_MorbelinClient>(std::make_unique<SharedHttpTransport>(lTransport));
  fFilesCache =
      std::make_unique<tZR_LoaderFilesCache>(aFilesCacheDirectory, aTempFilesCacheDirectory, aClusteFileCacheDirectory);
  fRecords = std::make_unique<RecordFetcher>(*this, *fLog, *fClient, *fFilesCache);
  fLookups = std::make_unique<TransactionLookups>(*this, *fLog, lTransport, *fClient);
  fClient->SetLogEnabled(aEnableMorbelinClientLog);
  // The handler keeps a bare pointer to this loader. That holds because the loader can be neither
  // copied nor moved, and because fLog, which ProcessError uses, is declared before fFilesCache
  // and so destroyed after it.
  fFilesCache->SetOnError([this](const std::string& aText) { ProcessError(aText); });
}

// Defined here rather than in the header because the unique_ptr members need the complete types,
// which the header only declares.
kPromoLoader::~kPromoLoader() = default;

std::chrono::milliseconds kPromoLoader::LookupBackOff() const { return fLookups->LookupBackOff(); }
void kPromoLoader::SetLookupBackOff(std::chrono::milliseconds aValue) { fLookups->SetLookupBackOff(aValue); }

// The two error flags live in the fetcher, not here, so reading or setting them belongs on the
// load thread.
bool kPromoLoader::ErrorOnLoadFromCacheFiles() const { return fRecords->ErrorOnLoadFromCacheFiles(); }
void kPromoLoader::SetErrorOnLoadFromCacheFiles(bool aValue) { fRecords->SetErrorOnLoadFromCacheFiles(aValue); }
bool kPromoLoader::ErrorOnLoadFromMorbelin() const { return fRecords->ErrorOnLoadFromMorbelin(); }
void kPromoLoader::SetErrorOnLoadFromMorbelin(bool aValue) { fRecords->SetErrorOnLoadFromMorbelin(aValue); }

std::string kPromoLoader::LastError() const { return fLog->LastError(); }

// The client holds the only copy of these settings; nothing is cached here that could fall out of
// step with it.
std::string kPromoLoader::Server() const { return fClient->ServerURL(); }
void kPromoLoader::SetServer(const std::string& aValue) { fClient->SetServerURL(aValue); }
std::string kPromoLoader::Environment() const { return fClient->Environment(); }
void kPromoLoader::SetEnvironment(const std::string& aValue) { fClient->SetEnvironment(aValue); }
std::string kPromoLoader::Token() const { return fClient->Token(); }
void kPromoLoader::SetToken(const std::string& aValue) { fClient->SetToken(aValue); }

tZR_LogWriter* kPromoLoader::Logger() const { return fLog->Logger(); }

void kPromoLoader::SetLogger(tZR_LogWriter* aValue) {
  fLog->SetLogger(aValue);
  // A null writer still reaches the log, but the client keeps the log directory it had before.
  if (aValue != nullptr) fClient->SetLogDirectory(WithoutLogFiles(aValue->Directory()));
}

// OnLoadLink is handed over at each call, so the handler has to be in place before the load
// starts.
bool kPromoLoader::LoadLinks(bool& aMorbelinDown) { return fRecords->LoadLinks(OnLoadLink, aMorbelinDown); }

// The caller owns the returned record. Links refer to it by bare pointer, so whoever stores it
// must keep it alive as long as they are used.
std::unique_ptr<kPromoCampaign> kPromoLoader::GetCampaign(const std::string& aCode) {
  return fRecords->GetCampaign(aCode);
}

std::unique_ptr<kPromoDefinition> kPromoLoader::GetPromoDefinition(const std::string& aCode) {
  return fRecords->GetPromoDefinition(aCode);
}

// Translations are a separate step: the caller passes a record it already holds, and it is changed
// in place.
void kPromoLoader::GetCampaignTranslatable(kPromoCampaign& aPromoCampaign) {
  fRecords->GetCampaignTranslatable(aPromoCampaign);
}

void kPromoLoader::GetPromoDefinitionTranslatable(kPromoDefinition& aPromoDefinition) {
  fRecords->GetPromoDefinitionTranslatable(aPromoDefinition);
}

// The definition's code is passed separately because a benefit does not carry it.
void kPromoLoader::GetPromoBenefitTranslatable(const std::string& aDefinitionCode, kPromoBenefit& aPromoBenefit) {
  fRecords->GetPromoBenefitTranslatable(aDefinitionCode, aPromoBenefit);
}

std::vector<std::string> kPromoLoader::GetProductCluster(const std::string& aCode) {
  return fRecords->GetProductCluster(aCode);
}

std::vector<std::string> kPromoLoader::GetStoreCluster(const std::map<std::string, std::string>& aManagedStores,
                                                       const std::string& aCode) {
  return fRecords->GetStoreCluster(aManagedStores, aCode);
}

// The load thread's half of a pair: the cluster obtained here is what a transaction later passes
// to IsInDynamicCluster.
std::unique_ptr<kDynamicCluster> kPromoLoader::GetDynamicCluster(tkClusterType aType, const std::string& aCode) {
  return fRecords->GetDynamicCluster(aType, aCode);
}

std::string kPromoLoader::GetStoreOfficialPriceGroup(const std::string& aCode) {
  return fRecords->GetStoreOfficialPriceGroup(aCode);
}

std::string kPromoLoader::GetStoreLanguage(const std::string& aCode) { return fRecords->GetStoreLanguage(aCode); }

bool kPromoLoader::IsInDynamicCluster(const kDynamicCluster& aCluster, const std::string& aCode,
                                      const std::string& aStoreCode, bool& aMorbelinDown) const {
  return fLookups->IsInDynamicCluster(aCluster, aCode, aStoreCode, aMorbelinDown);
}

// Nothing here checks which kind of limit a definition has. By the rule on its usage limits, this
// count serves definitions with an empty fUsageLimitRule_Code, and GetPromoDefinitionUsageByRule
// those that name a rule; the caller chooses.
int32_t kPromoLoader::GetPromoDefinitionUsage(const kPromoDefinition& aPromoDefinition,
                                              const kDateRangeList& aCampaignValidityDateRanges,
                                              const std::string& aStoreCode, const std::string& aLoyaltyCustomerCode,
                                              const std::string& aCustomerCode,
                                              const std::vector<std::string>& aUsageItemsToIgnore,
                                              DateTime aDeliveryDateTime,
                                              const kDateRangeList& aCampaignDeliveryDateRanges) const {
  return fLookups->GetPromoDefinitionUsage(aPromoDefinition, aCampaignValidityDateRanges, aStoreCode,
                                           aLoyaltyCustomerCode, aCustomerCode, aUsageItemsToIgnore, aDeliveryDateTime,
                                           aCampaignDeliveryDateRanges);
}

// The argument order differs from GetPromoDefinitionUsage: here the delivery time stands between
// the loyalty customer and the customer. Many neighbours are plain strings, so two swapped codes
// would still compile.
tZR_PromoUsageLimit kPromoLoader::GetPromoDefinitionUsageByRule(
    const kPromoDefinition& aPromoDefinition, const std::string& aUsageLimitRuleCode, const std::string& aStoreCode,
    const std::string& aLoyaltyCustomerCode, DateTime aDeliveryDateTime, const std::string& aCustomerCode,
    const std::string& aCouponTypeCode, const std::string& aCouponBarCode,
    const std::vector<std::string>& aUsageItemsToIgnore, const std::vector<tZR_BasketPromo>& aBasketPromos,
    std::string& aError) const {
  return fLookups->GetPromoDefinitionUsageByRule(
      aPromoDefinition, aUsageLimitRuleCode, aStoreCode, aLoyaltyCustomerCode, aDeliveryDateTime, aCustomerCode,
      aCouponTypeCode, aCouponBarCode, aUsageItemsToIgnore, aBasketPromos, aError);
}

std::vector<tZR_RaffleTicket> kPromoLoader::GetRaffleTickets(
    const std::string& aDocumetId, const std::string& aPromoDefinitionCode, const std::string& aCampaignCode,
    const std::string& aContestCode, int32_t aNrTickets, bool aAtLeastOneTicketAvailable, std::string& aError) const {
  return fLookups->GetRaffleTickets(aDocumetId, aPromoDefinitionCode, aCampaignCode, aContestCode, aNrTickets,
                                    aAtLeastOneTicketAvailable, aError);
}

Currency kPromoLoader::GetPrice(const std::string& aProduct, const std::string& aPriceGroup) const {
  return fLookups->GetPrice(aProduct, aPriceGroup);
}

bool kPromoLoader::CalcDate(DateTime aDateStart, const std::string& aOperations, DateTime& aResultDate) {
  // The namespace prefix is needed: without it the name would find this static member again and
  // the call would recurse without end.
  return promoe::CalcDate(aDateStart, aOperations, aResultDate);
}

bool kPromoLoader::ApplyOperatorToDate(DateTime aDate, const std::string& aOperator, DateTime& aResultDate) {
  // Qualified for the same reason as in CalcDate.
  return promoe::ApplyOperatorToDate(aDate, aOperator, aResultDate);
}

void kPromoLoader::ProcessError(const std::string& aText) { fLog->ProcessError(aText); }
void kPromoLoader::ProcessInfoMessage(const std::string& aText) { fLog->ProcessInfoMessage(aText); }
void kPromoLoader::LogElapsed(const std::string& aText) { fLog->LogElapsed(aText); }

}  // namespace promoe
