#include "catalogue/kPromoLoader.h"

#include <algorithm>
#include <filesystem>
#include <stdexcept>

#include "base/TextUtils.h"
#include "base/Utf8Path.h"
#include "base/tZR_Application.h"
#include "base/tZR_LogWriter.h"
#include "catalogue/PromoRecordReader.h"
#include "catalogue/kLoadLinkData.h"
#include "catalogue/kPromoCampaign.h"
#include "catalogue/kPromoDefinition.h"
#include "catalogue/tZR_LoaderFilesCache.h"
#include "platform/QuoteViewText.h"
#include "platform/SharedHttpTransport.h"
#include "platform/SystemHttpTransport.h"
#include "platform/tZR_MorbelinClient.h"

namespace promoe {

namespace {

constexpr const char* kCrLf = "\r\n";

std::string Bit(bool aValue) { return aValue ? "1" : "0"; }

// The client's diagnostic files go under the log writer's directory without its "LogFiles" part. The
// writer holds its directory made absolute; the part under the current directory is the one it was given.
std::string WithoutLogFiles(std::string aDirectory) {
  std::error_code lError;
  const std::filesystem::path lRelative =
      Utf8Path(aDirectory).lexically_relative(std::filesystem::current_path(lError));
  if (!lError && !lRelative.empty() && *lRelative.begin() != "..") aDirectory = PathToUtf8(lRelative);
  for (const std::string lPart : {"LogFiles\\", "LogFiles/"}) {
    for (size_t lAt = aDirectory.find(lPart); lAt != std::string::npos; lAt = aDirectory.find(lPart, lAt))
      aDirectory.erase(lAt, lPart.size());
  }
  return aDirectory;
}

}  // namespace

kPromoLoader::kPromoLoader(const std::string& aFilesCacheDirectory, const std::string& aTempFilesCacheDirectory,
                           const std::string& aClusteFileCacheDirectory, bool aEnableMorbelinClientLog,
                           bool aUseCacheFiles, std::unique_ptr<IHttpTransport> aTransport)
    : fUseCacheFiles(aUseCacheFiles),
      fTransport(aTransport ? std::move(aTransport) : NewSystemHttpTransport()),
      fClient(std::make_unique<tZR_MorbelinClient>(std::make_unique<tSharedHttpTransport>(fTransport))),
      fFilesCache(std::make_unique<tZR_LoaderFilesCache>(aFilesCacheDirectory, aTempFilesCacheDirectory,
                                                         aClusteFileCacheDirectory)) {
  fClient->SetLogEnabled(aEnableMorbelinClientLog);
  fFilesCache->SetOnError([this](const std::string& aText) { ProcessError(aText); });
}

kPromoLoader::~kPromoLoader() = default;

std::string kPromoLoader::LastError() const {
  std::lock_guard lLock(fLastErrorLock);
  return fLastError;
}

std::string kPromoLoader::Server() const { return fClient->ServerURL(); }
void kPromoLoader::SetServer(const std::string& aValue) { fClient->SetServerURL(aValue); }
std::string kPromoLoader::Environment() const { return fClient->Environment(); }
void kPromoLoader::SetEnvironment(const std::string& aValue) { fClient->SetEnvironment(aValue); }
std::string kPromoLoader::Token() const { return fClient->Token(); }
void kPromoLoader::SetToken(const std::string& aValue) { fClient->SetToken(aValue); }

void kPromoLoader::SetLogger(tZR_LogWriter* aValue) {
  fLogger = aValue;
  if (fLogger != nullptr) fClient->SetLogDirectory(WithoutLogFiles(fLogger->Directory()));
}

std::unique_ptr<tZR_MorbelinClient> kPromoLoader::LookupClient(std::string& aRefusal) {
  aRefusal = fLookupBackOff.Refusal();
  if (!aRefusal.empty()) return nullptr;
  auto lClient = std::make_unique<tZR_MorbelinClient>(std::make_unique<tLookupTransport>(
      fTransport, fLookupBackOff, [this](const std::string&) { ProcessError(fLookupBackOff.Refusal()); }));
  lClient->SetServerURL(fClient->ServerURL());
  lClient->SetEnvironment(fClient->Environment());
  lClient->SetToken(fClient->Token());
  lClient->SetLogEnabled(fClient->LogEnabled());
  lClient->SetLogDirectory(fClient->LogDirectory());
  lClient->SetDiagnosticRoot(fClient->DiagnosticRoot());
  lClient->SetCaFile(fClient->CaFile());
  lClient->SetConnectTimeout(std::min(fClient->ConnectTimeout(), fLookupTimeout));
  lClient->SetTotalTimeout(fLookupTimeout);
  return lClient;
}

void kPromoLoader::Write(tZR_MessageType aEntryType, const std::string& aText) {
  if (fLogger != nullptr)
    fLogger->Write(aEntryType, aText);
  else
    Application().Log(aEntryType, aText);
}

void kPromoLoader::ProcessError(const std::string& aText) {
  {
    std::lock_guard lLock(fLastErrorLock);
    fLastError = aText;
  }
  Write(tZR_MessageType::let_error, aText);
  if (OnError) OnError(tZR_MessageType::let_error, aText);
}

void kPromoLoader::ProcessInfoMessage(const std::string& aText) {
  Write(tZR_MessageType::let_info, aText);
  if (OnInfoMessage) OnInfoMessage(tZR_MessageType::let_info, aText);
}

kPromoLoader::TimerScope::TimerScope(kPromoLoader& aLoader) : fLoader(aLoader) { Application().StartTimer(); }

kPromoLoader::TimerScope::~TimerScope() {
  if (fOpen) Application().StopTimer();
}

void kPromoLoader::TimerScope::Close(const std::string& aText) {
  fOpen = false;
  fLoader.LogElapsed(aText);
}

std::string kPromoLoader::Payload(FetchPayload aPayload, const std::string& aText) {
  switch (aPayload) {
    case FetchPayload::Length:
      return "Length [" + std::to_string(Utf16Length(aText)) + "]";  // in UTF-16 units, as the platform counts
    case FetchPayload::Text:
      return aText;
    case FetchPayload::None:
      break;
  }
  return {};
}

std::string kPromoLoader::Indentation() {
  return std::string(static_cast<size_t>(std::max(Application().GetTimerCount() - 1, 0)), '.');
}

void kPromoLoader::LogElapsed(const std::string& aText) {
  const std::string lIndentation = Indentation();
  ProcessInfoMessage(lIndentation + aText + " " + std::to_string(Application().StopTimer()) + " ms");
}

void kPromoLoader::ReportMergedLinks(size_t aDuplicates) {
  if (aDuplicates > 0)
    ProcessInfoMessage("LoadLinks " + std::to_string(aDuplicates) + " duplicate link rows merged");
}

int64_t kPromoLoader::Attempts() const { return int64_t{fNrRetry} + 1; }

bool kPromoLoader::RetriesStopped() const { return fStopRetrying && fStopRetrying(); }

kPromoLoader::FetchResult kPromoLoader::Fetch(const FetchPlan& aPlan) {
  FetchResult lResult;
  bool lAnswered = false;
  std::optional<std::string> lAnswer;
  if (fUseCacheFiles) {
    ProcessInfoMessage(aPlan.fUseCacheLine);
  } else {
    for (int64_t lAttempt = 1; lAttempt <= Attempts() && !lAnswered; ++lAttempt) {
      std::string lMessage;
      // An answer without a column the request reads is a failed attempt, so the cache file still counts.
      try {
        lAnswered = aPlan.fRequest(lAnswer, lMessage);
      } catch (const std::out_of_range& e) {
        lAnswered = false;
        lMessage = e.what();
      }
      if (lAnswered) break;
      ProcessError(aPlan.fAttemptPrefix + std::to_string(lAttempt) + " : " + lMessage);
      if (RetriesStopped()) break;
    }
  }
  if (lAnswered) {
    lResult.fFromMorbelin = true;
    if (lAnswer) {
      fFilesCache->Write(aPlan.fFile, *lAnswer);
      ProcessInfoMessage(aPlan.fSavedPrefix + Payload(aPlan.fSavedPayload, *lAnswer));
      lResult.fText = std::move(*lAnswer);
    }
    return lResult;
  }
  if (!fUseCacheFiles && aPlan.fRecord) fErrorOnLoadFromMorbelin = true;
  ProcessInfoMessage(aPlan.fTrySearchLine);
  // A record cached always has content, so an empty record file is one that was never completely written.
  const auto lReadCacheFile = [&] {
    std::string lText;
    if (fFilesCache->Read(aPlan.fFile, lText) && (aPlan.fEmptyFileIsAnswer || !lText.empty())) {
      ProcessInfoMessage(aPlan.fFoundPrefix + Payload(aPlan.fFoundPayload, lText));
      // The catalogue this load writes keeps what the platform failed to give again.
      if (!fUseCacheFiles) fFilesCache->KeepInTempDirectory(aPlan.fFile, lText);
      lResult.fFromCacheFile = true;
      lResult.fText = std::move(lText);
    } else {
      ProcessError(aPlan.fNotFoundLine);
      if (aPlan.fRecord) fErrorOnLoadFromCacheFiles = true;
    }
  };
  if (!aPlan.fGuardCacheRead) {
    lReadCacheFile();
    return lResult;
  }
  try {
    lReadCacheFile();
  } catch (const std::exception& e) {
    ProcessError(aPlan.fExceptionPrefix + e.what());
    if (aPlan.fRecord) fErrorOnLoadFromCacheFiles = true;
    lResult.fText.clear();
  }
  return lResult;
}

kPromoLoader::Request kPromoLoader::RestRequest(std::string aClassName, std::string aId, std::string aFilter,
                                             bool aUseID) {
  return [this, aClassName = std::move(aClassName), aId = std::move(aId), aFilter = std::move(aFilter), aUseID](
             std::optional<std::string>& aText, std::string& aMessage) {
    auto lGuard = fClient->Guard();
    if (!fClient->Get("data", aClassName, aId, aFilter, aUseID, false, 1, true)) {
      aMessage = fClient->LastResultMessage();
      return false;
    }
    aText = fClient->LastResponse();
    return true;
  };
}

void kPromoLoader::FlagParseError(const FetchResult& aSource) {
  if (aSource.fFromCacheFile)
    fErrorOnLoadFromCacheFiles = true;
  else
    fErrorOnLoadFromMorbelin = true;
}

std::string kPromoLoader::SourceText(const FetchResult& aSource) {
  return "] lDataFromCacheFile [" + Bit(aSource.fFromCacheFile) + "] lDataFromMorbelin [" +
         Bit(aSource.fFromMorbelin) + "]";
}

bool kPromoLoader::LoadLinks(bool& aMorbelinDown) {
  aMorbelinDown = false;
  fErrorOnLoadFromCacheFiles = false;
  fErrorOnLoadFromMorbelin = false;
  bool lResult = false;
  bool lFromCacheFile = false;
  bool lFromMorbelin = false;
  try {
    const DateTime lEndedFrom =
        fLoadOldCampaigns ? DateTime::Today().AddDays(-static_cast<double>(fNrPastDaysLoaded)) : DateTime::Now();
    const std::string lView =
        "view name(vkPromoLink) class(kPromoLink) filter(field(campaign) in(view class(kPromoCampaign_DateRanges) "
        "reference(ParentId) filter(field(DateRange.EndDate) ge(" +
        FormatPlatformDateTime(lEndedFrom) + "))))" + kCrLf +
        "viewcolumn name(promocampaign) reference(campaign.code)" + kCrLf +
        "viewcolumn name(promodefinition) reference(definition.code)" + kCrLf +
        "viewcolumn name(channel) reference(saleschannel.code)" + kCrLf +
        "viewcolumn name(storecluster) reference(storecluster.code)";

    kLoadLinkData lLinks;
    bool lAnswered = false;
    if (fUseCacheFiles) {
      ProcessInfoMessage("LoadLinks UseCacheFiles = true");
    } else {
      for (int64_t lAttempt = 1; lAttempt <= Attempts() && !lAnswered; ++lAttempt) {
        std::unique_ptr<tZR_ViewTable> lRows;
        std::string lMessage;
        {
          auto lGuard = fClient->Guard();
          lAnswered = fClient->ProcessCustomView(lView, lRows, fSmartProcessCustomView);
          if (!lAnswered) lMessage = fClient->LastResultMessage();
        }
        if (!lAnswered) {
          ProcessError("LoadLinks Attempt " + std::to_string(lAttempt) + " : " + lMessage);
          if (RetriesStopped()) break;
          continue;
        }
        for (lRows->First(); !lRows->Eof(); lRows->Next()) {
          lLinks.AddData(lRows->AsString("promocampaign"), lRows->AsString("promodefinition"),
                         lRows->AsString("channel"), lRows->AsString("storecluster"));
        }
      }
    }

    if (lAnswered) {
      lFromMorbelin = true;
      ReportMergedLinks(lLinks.MergeDuplicates());
      fFilesCache->Write(tZR_LoaderFilesCache::kLinkFileName, lLinks.ToString());
      ProcessInfoMessage("LoadLinks file kPromoLink.json SAVED => Nr Records [" +
                         std::to_string(lLinks.Data().size()) + "]");
      lResult = true;
      for (const kLoadLinkDataDTO& lLink : lLinks.Data()) {
        if (fErrorOnLoadFromMorbelin) break;
        if (!OnLoadLink) continue;
        OnLoadLink(lLink.fPromoCampaign, lLink.fPromoDefinition, lLink.fChannel, lLink.fStoreCluster);
        ProcessInfoMessage("END OnLoadLink fErrorOnLoadFromMorbelin [" + Bit(fErrorOnLoadFromMorbelin) + "]");
        if (fErrorOnLoadFromMorbelin) {
          ProcessError("STOP Links Cycle => Error on reading data from Morbelin");
          lResult = false;
        }
      }
    } else {
      aMorbelinDown = true;
      if (!fUseCacheFiles) {
        fErrorOnLoadFromMorbelin = true;
        ProcessError("STOP Links Cycle => Error on reading data from Morbelin");
        return false;
      }
      ProcessInfoMessage("LoadLinks Try search for the cache file kPromoLink.json");
      bool lFound = false;
      try {
        std::string lText;
        lFound = fFilesCache->Read(tZR_LoaderFilesCache::kLinkFileName, lText) && !lText.empty();
        if (lFound) {
          ProcessInfoMessage("LoadLinks file kPromoLink.json Found => Read content");
          if (!lLinks.LoadFromString(lText)) throw std::runtime_error("the file holds no list of links");
        }
      } catch (const std::exception& e) {
        ProcessError(std::string("Exception on Load kPromoLink.json : ") + e.what());
        fErrorOnLoadFromCacheFiles = true;
        return false;
      }
      if (lFound) {
        lFromCacheFile = true;
        ReportMergedLinks(lLinks.MergeDuplicates());
        ProcessInfoMessage("LoadLinks file kPromoLink.json Found => Nr Records [" +
                           std::to_string(lLinks.Data().size()) + "]");
        lResult = true;
        for (const kLoadLinkDataDTO& lLink : lLinks.Data()) {
          ProcessInfoMessage("LoadLinks fOnLoadLink from file kPromoLink.json => promocampaign [" +
                             lLink.fPromoCampaign + "] promodefinition [" + lLink.fPromoDefinition +
                             "] channel [" + lLink.fChannel + "] storecluster [" + lLink.fStoreCluster + "]");
          if (OnLoadLink) OnLoadLink(lLink.fPromoCampaign, lLink.fPromoDefinition, lLink.fChannel, lLink.fStoreCluster);
          ProcessInfoMessage("END OnLoadLink fErrorOnLoadFromCacheFiles [" + Bit(fErrorOnLoadFromCacheFiles) + "]");
          if (fErrorOnLoadFromCacheFiles) {
            ProcessError("STOP Links Cycle => Error on reading data from Cache Files");
            lResult = false;
            break;
          }
        }
      } else {
        ProcessError("LoadLinks file kPromoLink.json NOT FOUND");
        fErrorOnLoadFromCacheFiles = true;
      }
    }
    ProcessInfoMessage("END LoadLinks lDataFromCacheFile [" + Bit(lFromCacheFile) + "] lDataFromMorbelin [" +
                       Bit(lFromMorbelin) + "]");
  } catch (const std::exception& e) {
    // A link cycle cut short leaves part of the catalogue out: the load is not complete.
    ProcessError(e.what());
    lResult = false;
  }
  return lResult;
}

std::unique_ptr<kPromoCampaign> kPromoLoader::GetCampaign(const std::string& aCode) {
  TimerScope lTimer(*this);
  const std::string lIndentation = Indentation();
  const std::string P = "GetCampaign [" + aCode;
  FetchPlan lPlan;
  lPlan.fFile = "kPromoCampaign-" + SanitizeFileName(aCode) + ".json";
  lPlan.fUseCacheLine = lIndentation + P + "] UseCacheFiles = true";
  lPlan.fAttemptPrefix = lIndentation + P + "] Attempt ";
  lPlan.fTrySearchLine = lIndentation + P + "] Try search for the cache file [" + lPlan.fFile + "]";
  lPlan.fFoundPrefix = lIndentation + P + "] file [" + lPlan.fFile + "] FOUND => ";
  lPlan.fNotFoundLine = P + "] file [" + lPlan.fFile + "] NOT FOUND";
  lPlan.fExceptionPrefix = "Exception on Load kPromoCampaign.json : ";
  lPlan.fSavedPrefix = lIndentation + P + "] file [" + lPlan.fFile + "] SAVED => ";
  lPlan.fRequest = RestRequest("kPromoCampaign", aCode, "", false);
  const FetchResult lSource = Fetch(lPlan);

  std::unique_ptr<kPromoCampaign> lCampaign;
  if (!lSource.fText.empty()) {
    try {
      lCampaign = ReadPromoCampaign(lSource.fText);
    } catch (const std::exception& e) {
      ProcessError("GetCampaign: [" + aCode + "] " + e.what());
      FlagParseError(lSource);
    }
  }
  lTimer.Close(P + SourceText(lSource));
  return lCampaign;
}

std::unique_ptr<kPromoDefinition> kPromoLoader::GetPromoDefinition(const std::string& aCode) {
  TimerScope lTimer(*this);
  const std::string lIndentation = Indentation();
  const std::string P = "GetPromoDefinition [" + aCode;
  const std::string PC = "GetPromoDefinition: [" + aCode;
  FetchPlan lPlan;
  lPlan.fFile = "kPromoDefinition-" + SanitizeFileName(aCode) + ".json";
  lPlan.fUseCacheLine = lIndentation + PC + "] UseCacheFiles = true";
  lPlan.fAttemptPrefix = P + "] Attempt ";
  lPlan.fTrySearchLine = P + "] Try search for the cache file [" + lPlan.fFile + "]";
  lPlan.fFoundPrefix = lIndentation + PC + "] file [" + lPlan.fFile + "] FOUND => ";
  lPlan.fNotFoundLine = P + "] file [" + lPlan.fFile + "] NOT FOUND";
  lPlan.fExceptionPrefix = "Exception on Load " + lPlan.fFile + " : ";
  lPlan.fSavedPrefix = lIndentation + P + "] file [" + lPlan.fFile + "] SAVED => ";
  lPlan.fRequest = RestRequest("kPromoDefinition", "", "field(patentid.code) eq('" + QuoteViewText(aCode) + "')", true);
  const FetchResult lSource = Fetch(lPlan);

  std::unique_ptr<kPromoDefinition> lDefinition;
  if (!lSource.fText.empty()) {
    try {
      // A misspelt enumeration text reads as its type's default; the log says so, once per member.
      lDefinition = ReadPromoDefinition(
          lSource.fText, fLoadTestPromo, [&](kPromoBenefit& aBenefit) { GetPromoBenefitTranslatable(aCode, aBenefit); },
          [&](const std::string& aField, const std::string& aText, std::string_view aReadAs) {
            ProcessInfoMessage("WARNING " + PC + "] unknown text [" + aText + "] in field [" + aField + "] read as [" +
                               std::string(aReadAs) + "]");
          });
      // A link names this definition: a cache file that holds none is damaged, and the platform is asked.
      if (!lDefinition && lSource.fFromCacheFile) {
        ProcessError(PC + "] file [" + lPlan.fFile + "] holds no definition");
        fErrorOnLoadFromCacheFiles = true;
      }
    } catch (const std::exception& e) {
      ProcessError(PC + "] " + e.what());
      FlagParseError(lSource);
    }
  }
  lTimer.Close(P + SourceText(lSource));
  return lDefinition;
}

void kPromoLoader::Translate(const TranslationPlan& aTranslation, kTranslatable& aTranslatable) {
  TimerScope lTimer(*this);
  const std::string lIndentation = Indentation();
  const std::string P = aTranslation.fOperation + " [" + aTranslation.fKey;
  const std::string PC = aTranslation.fOperation + ": [" + aTranslation.fKey;
  FetchPlan lPlan;
  lPlan.fFile = aTranslation.fFile;
  lPlan.fRecord = false;
  lPlan.fGuardCacheRead = false;
  lPlan.fUseCacheLine = lIndentation + (aTranslation.fUseCacheWithColon ? PC : P) + "] UseCacheFiles = true";
  lPlan.fAttemptPrefix = P + "] Attempt ";
  lPlan.fTrySearchLine = P + "] Try search for the cache file [" + lPlan.fFile + "]";
  lPlan.fFoundPrefix = lIndentation + PC + "] file [" + lPlan.fFile + "] FOUND => ";
  lPlan.fNotFoundLine = P + "] file [" + lPlan.fFile + "] NOT FOUND";
  lPlan.fSavedPrefix =
      lIndentation + aTranslation.fOperation + " [" + aTranslation.fSavedKey + "] file [" + lPlan.fFile + "] SAVED => ";
  lPlan.fRequest = RestRequest(aTranslation.fClassName, "", aTranslation.fFilter, false);
  const FetchResult lSource = Fetch(lPlan);

  if (!lSource.fText.empty()) {
    try {
      ReadTranslations(lSource.fText, aTranslation.fFields, aTranslatable);
    } catch (const std::exception& e) {
      ProcessError(PC + "] " + e.what());
    }
  }
  lTimer.Close(P + "]");
}

void kPromoLoader::GetCampaignTranslatable(kPromoCampaign& aPromoCampaign) {
  const std::string& lCode = aPromoCampaign.fCode;
  Translate({"GetCampaignTranslatable", lCode, lCode, true, "kPromoCampaign_D",
             "field(ParentId.Code) eq('" + QuoteViewText(lCode) + "')",
             "kPromoCampaign-" + SanitizeFileName(lCode) + "-Translatable.json", {"description"}},
            aPromoCampaign.fTranslatable);
}

void kPromoLoader::GetPromoDefinitionTranslatable(kPromoDefinition& aPromoDefinition) {
  const std::string& lCode = aPromoDefinition.fCode;
  Translate({"GetPromoDefinitionTranslatable", lCode, lCode, false, "kPromoDefinition_D",
             "field(ParentId.Code) eq('" + QuoteViewText(lCode) + "')",
             "kPromoDefinition-" + SanitizeFileName(lCode) + "-Translatable.json",
             {"description", "receiptdescriptiontranslatable"}},
            aPromoDefinition.fTranslatable);
}

void kPromoLoader::GetPromoBenefitTranslatable(const std::string& aDefinitionCode, kPromoBenefit& aPromoBenefit) {
  const std::string& lId = aPromoBenefit.fVbId;
  Translate({"GetPromoBenefitTranslatable", aDefinitionCode + "-" + lId, lId, false, "kPromoDefinition_Benefits_D",
             "field(ParentId) eq('" + QuoteViewText(lId) + "')",
             "kPromoBenefit-" + SanitizeFileName(aDefinitionCode) + "-" + SanitizeFileName(lId) + "-Translatable.json",
             {"receiptdescription"}},
            aPromoBenefit.fTranslatable);
}

}  // namespace promoe
