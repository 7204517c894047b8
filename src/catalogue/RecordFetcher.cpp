/*
 * Fetches the links, campaigns, definitions, translations and store settings of a catalogue load,
 * from the platform or from the cache files. The record methods fill a plan and hand it to Fetch,
 * which asks the platform with retries, saves its answer, or falls back to the cache file, after
 * which the text is parsed. LoadLinks drives the load: it clears the two error flags and reports
 * each link to a handler, and the cycle stops once a fetch made meanwhile has raised the flag for
 * its source. In a load from cache files, workers read and parse definition files ahead, and
 * ReadCacheFile hands these over in place of a disk read.
 */
#include "catalogue/RecordFetcher.h"

#include <algorithm>
#include <optional>
#include <stdexcept>
#include <thread>

#include "base/TextUtils.h"
#include "catalogue/LoaderLog.h"
#include "catalogue/LoaderOptions.h"
#include "catalogue/PromoRecordReader.h"
#include "catalogue/kLoadLinkData.h"
#include "catalogue/kPromoCampaign.h"
#include "catalogue/kPromoDefinition.h"
#include "catalogue/tZR_LoaderFilesCache.h"
#include "platform/QuoteViewText.h"
#include "platform/tZR_MorbelinClient.h"

namespace promoe {

namespace {

// Ends the view line and each viewcolumn line but the last in the view texts below.
constexpr const char* kCrLf = "\r\n";

// The workers and the load both build their names here: ReadCacheFile finds a file read ahead by
// its exact name, so a difference between the two would send the load back to the disk.
std::string DefinitionFile(const std::string& aCode) { return "kPromoDefinition-" + SanitizeFileName(aCode) + ".json"; }

std::string DefinitionTranslatableFile(const std::string& aCode) {
  return "kPromoDefinition-" + SanitizeFileName(aCode) + "-Translatable.json";
}

// The benefit's id alone selects its translations on the platform, but the file name also carries
// the code of the definition it was read for.
std::string BenefitTranslatableFile(const std::string& aDefinitionCode, const std::string& aId) {
  return "kPromoBenefit-" + SanitizeFileName(aDefinitionCode) + "-" + SanitizeFileName(aId) + "-Translatable.json";
}

// Parsing the files of a definition takes the load most of its time; a few workers keep ahead of it.
unsigned ReadAheadWorkers() { return std::clamp(std::thread::hardware_concurrency() / 2, 1u, 4u); }

using ReadAheadFile = LoaderFilesCacheReadAhead::ReadAheadCacheFile;

// Shared by the workers and the load, so a translation file gives the same fields whichever of
// them parses it.
const std::vector<std::string> kDefinitionTranslatedFields = {"description", "receiptdescriptiontranslatable"};
const std::vector<std::string> kBenefitTranslatedFields = {"receiptdescription"};

// Translations read on a worker, for the load to add to those of their record.
struct TranslationsAhead final : LoaderFilesCacheReadAhead::ReadAheadRecord {
  Translatable fTranslatable;
};

// As ReadTranslations adds them: a language a record names is there even without fields, and a field the
// target has already keeps its text.
void AddTranslations(const Translatable& aFrom, Translatable& aTo) {
  for (const auto& [lLanguage, lFields] : aFrom) {
    auto& lTo = aTo[lLanguage];
    for (const auto& [lField, lText] : lFields) lTo.try_emplace(lField, lText);
  }
}

// A translation file read on a worker; one that does not read is left to the load, which reports it.
void ReadTranslationsAhead(ReadAheadFile& aFile, const std::vector<std::string>& aFields) {
  // Without a parsed record the file still goes to the load with its state and text, and the load
  // treats it as it would its own read.
  if (aFile.fState != ReadAheadFile::ReadState::Found || aFile.fText.empty()) return;
  try {
    auto lAhead = std::make_unique<TranslationsAhead>();
    ReadTranslations(aFile.fText, aFields, lAhead->fTranslatable);
    // Attached after the whole text has been read, so the load does not receive half of a file's
    // translations.
    aFile.fRecord = std::move(lAhead);
  } catch (const std::exception&) {
    aFile.fRecord.reset();
  }
}

// A definition read on a worker, and what the reader told its handlers on the way, in order: each
// unknown enumeration text, and each benefit once read (the load fetches its translations there).
struct DefinitionAhead final : LoaderFilesCacheReadAhead::ReadAheadRecord {
  struct Event {
    // A place in fBenefitList. The reader shows a benefit before it joins the definition, so the
    // address seen by the handler is not the one to use later.
    std::optional<size_t> fBenefit;  // else an unknown text
    std::string fField;
    std::string fText;
    std::string fReadAs;
  };
  std::unique_ptr<kPromoDefinition> fDefinition;
  std::vector<Event> fEvents;
};

// The files the load reads for a definition, in the order it reads them: the record, its benefits'
// translations, its own translations. A record that does not read is left to the load, which reports it.
LoaderFilesCacheReadAhead::ReadAheadFiles ReadDefinitionFiles(const tZR_LoaderFilesCache& aCache,
                                                              const std::string& aCode, bool aLoadTestPromo) {
  LoaderFilesCacheReadAhead::ReadAheadFiles lFiles;
  lFiles.push_back(LoaderFilesCacheReadAhead::ReadFile(aCache, DefinitionFile(aCode)));
  // Used only until the translation files are appended. Appending may move the elements, so the
  // parsed record is attached through front() at the end.
  ReadAheadFile& lRecordFile = lFiles.back();
  if (lRecordFile.fState != ReadAheadFile::ReadState::Found || lRecordFile.fText.empty()) return lFiles;
  auto lAhead = std::make_unique<DefinitionAhead>();
  try {
    size_t lBenefits = 0;
    lAhead->fDefinition = ReadPromoDefinition(
        lRecordFile.fText, aLoadTestPromo,
        [&](kPromoBenefit&) {
          // Counts on benefits joining the list in the order they are read: the first event gets
          // 0, the second 1, and each number is later used as an index into fBenefitList.
          lAhead->fEvents.push_back({lBenefits++, {}, {}, {}});
        },
        [&](const std::string& aField, const std::string& aText, std::string_view aReadAs) {
          lAhead->fEvents.push_back({std::nullopt, aField, aText, std::string(aReadAs)});
        });
  } catch (const std::exception&) {
    // Only the record file is handed over then. The load parses its text again and meets the same
    // exception, this time where it can log it and raise the error flag.
    return lFiles;
  }
  // An empty array gives null without throwing. With no parsed record attached, the load reads the
  // text itself and reports the missing definition.
  if (!lAhead->fDefinition) return lFiles;
  const kPromoDefinition& lDefinition = *lAhead->fDefinition;
  const auto lReadTranslations = [&](std::string aName, const std::vector<std::string>& aFields) {
    lFiles.push_back(LoaderFilesCacheReadAhead::ReadFile(aCache, std::move(aName)));
    ReadTranslationsAhead(lFiles.back(), aFields);
  };
  // The benefit files are named after the code asked for, the definition's own translations after
  // the code inside the record, just as GetPromoDefinition and GetPromoDefinitionTranslatable name
  // them. Where the two codes differ, mixing them up would make the names miss.
  for (const kPromoBenefit& lBenefit : lDefinition.fBenefitList)
    lReadTranslations(BenefitTranslatableFile(aCode, lBenefit.fVbId), kBenefitTranslatedFields);
  lReadTranslations(DefinitionTranslatableFile(lDefinition.fCode), kDefinitionTranslatedFields);
  // The record file was pushed first, so front() is the definition itself. Moving the pointer
  // leaves the definition where it is in memory.
  lFiles.front().fRecord = std::move(lAhead);
  return lFiles;
}

}  // namespace

RecordFetcher::RecordFetcher(const LoaderOptions& aOptions, LoaderLog& aLog, tZR_MorbelinClient& aClient,
                             tZR_LoaderFilesCache& aFilesCache)
    : fOptions(aOptions), fLog(aLog), fClient(aClient), fFilesCache(aFilesCache) {}

// Gives the tail of a FOUND or SAVED log line. None gives an empty text, so the line ends with its
// prefix.
std::string RecordFetcher::Payload(FetchPayload aPayload, const std::string& aText) {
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

void RecordFetcher::ReportMergedLinks(size_t aDuplicates) {
  if (aDuplicates > 0)
    fLog.ProcessInfoMessage("LoadLinks " + std::to_string(aDuplicates) + " duplicate link rows merged");
}

// Runs aAttempt until it returns true and logs each failure with its number. An exception is not a
// failed attempt here: it leaves the loop at once, so a caller that wants a retry must catch it
// inside aAttempt.
bool RecordFetcher::RequestWithRetries(const std::string& aAttemptPrefix,
                                       const std::function<bool(std::string& aMessage)>& aAttempt) {
  // Counted wide enough for any NrRetry.
  const int64_t lAttempts = int64_t{fOptions.NrRetry()} + 1;
  // NrRetry counts the repeats after the first attempt: 0 gives one attempt, 2 gives attempts 1, 2
  // and 3.
  for (int64_t lAttempt = 1; lAttempt <= lAttempts; ++lAttempt) {
    std::string lMessage;
    if (aAttempt(lMessage)) return true;
    fLog.ProcessError(aAttemptPrefix + std::to_string(lAttempt) + " : " + lMessage);
    // Asked after a failure has been logged, so a stop request cuts off the remaining retries but
    // not the first attempt or its message.
    if (fOptions.RetriesStopped()) break;
  }
  return false;
}

// Gives the text and where it came from; an empty text means that neither source gave content. The
// plan decides the request, the log lines, whether failures raise the error flags and whether an
// exception from the cache read is caught here.
RecordFetcher::FetchResult RecordFetcher::Fetch(const FetchPlan& aPlan) {
  FetchResult lResult;
  bool lAnswered = false;
  std::optional<std::string> lAnswer;
  if (fOptions.UseCacheFiles()) {
    fLog.ProcessInfoMessage(aPlan.fUseCacheLine);
  } else {
    lAnswered = RequestWithRetries(aPlan.fAttemptPrefix, [&](std::string& aMessage) {
      // An answer without a column the request reads is a failed attempt, so the cache file still counts.
      try {
        // Only out_of_range becomes a failed attempt that is retried. Other exceptions pass
        // through Fetch to its caller.
        return aPlan.fRequest(lAnswer, aMessage);
      } catch (const std::out_of_range& e) {
        aMessage = e.what();
        return false;
      }
    });
  }
  if (lAnswered) {
    lResult.fFromMorbelin = true;
    // A request may succeed without leaving a text. That still counts as the platform's answer:
    // nothing is written and the cache file is not consulted.
    if (lAnswer) {
      fFilesCache.Write(aPlan.fFile, *lAnswer);
      fLog.ProcessInfoMessage(aPlan.fSavedPrefix + Payload(aPlan.fSavedPayload, *lAnswer));
      // Moved last, because the cache write and the log line above still need the text.
      lResult.fText = std::move(*lAnswer);
    }
    return lResult;
  }
  // Raised before the cache file is tried and not taken back when that file supplies the record,
  // so a load from the platform learns that it was not served entirely by it.
  if (!fOptions.UseCacheFiles() && aPlan.fRecord) fErrorOnLoadFromMorbelin = true;
  fLog.ProcessInfoMessage(aPlan.fTrySearchLine);
  // A record cached always has content, so an empty record file is one that was never completely written.
  const auto lReadCacheFile = [&] {
    std::string lText;
    if (ReadCacheFile(aPlan.fFile, lText, lResult) && (aPlan.fEmptyFileIsAnswer || !lText.empty())) {
      fLog.ProcessInfoMessage(aPlan.fFoundPrefix + Payload(aPlan.fFoundPayload, lText));
      // The catalogue this load writes keeps what the platform failed to give again.
      if (!fOptions.UseCacheFiles()) fFilesCache.KeepInTempDirectory(aPlan.fFile, lText);
      // Set once the file is accepted. FlagParseError later relies on it to blame the right source
      // when the text does not parse.
      lResult.fFromCacheFile = true;
      lResult.fText = std::move(lText);
    } else {
      fLog.ProcessError(aPlan.fNotFoundLine);
      if (aPlan.fRecord) fErrorOnLoadFromCacheFiles = true;
    }
  };
  // Without the guard an exception from the cache read goes up to the caller. For a benefit's
  // translations that is the catch in GetPromoDefinition, which then returns no definition.
  if (!aPlan.fGuardCacheRead) {
    lReadCacheFile();
    return lResult;
  }
  try {
    lReadCacheFile();
  } catch (const std::exception& e) {
    fLog.ProcessError(aPlan.fExceptionPrefix + e.what());
    if (aPlan.fRecord) fErrorOnLoadFromCacheFiles = true;
    lResult.fText.clear();
  }
  return lResult;
}

// Looks among the files read ahead for the current definition first and goes to the disk for any
// other name. A file read ahead is handed out once; asking for the same name again reads the disk.
bool RecordFetcher::ReadCacheFile(const std::string& aName, std::string& aText, FetchResult& aResult) {
  const auto lAhead = std::find_if(fReadAheadFiles.begin(), fReadAheadFiles.end(),
                                   [&aName](const ReadAheadFile& aFile) { return aFile.fName == aName; });
  if (lAhead == fReadAheadFiles.end()) return fFilesCache.Read(aName, aText);
  // Taken out before the erase, which ends the iterator's validity.
  ReadAheadFile lFile = std::move(*lAhead);
  fReadAheadFiles.erase(lAhead);
  switch (lFile.fState) {
    case ReadAheadFile::ReadState::NotFound:
      return false;
    case ReadAheadFile::ReadState::Failed:
      // A read that failed on a worker is thrown here, on the load's side, so it takes the same
      // path as a failure of a direct read.
      throw std::runtime_error(lFile.fError);
    case ReadAheadFile::ReadState::Found:
      break;
  }
  aText = std::move(lFile.fText);
  aResult.fRecord = std::move(lFile.fRecord);
  return true;
}

// Builds the request without sending it; Fetch runs it once per attempt. The texts are captured by
// value because the returned function outlives this call.
RecordFetcher::Request RecordFetcher::RestRequest(std::string aClassName, std::string aId, std::string aFilter,
                                                  bool aUseID) {
  return [this, aClassName = std::move(aClassName), aId = std::move(aId), aFilter = std::move(aFilter), aUseID](
             std::optional<std::string>& aText, std::string& aMessage) {
    // Held until the response or message has been copied out. Both belong to the client's last
    // request, and another request in between could replace them.
    auto lGuard = fClient.Guard();
    if (!fClient.Get("data", aClassName, aId, aFilter, aUseID, /*aForceID=*/false, 1, /*aWriteFilter=*/true)) {
      aMessage = fClient.LastResultMessage();
      return false;
    }
    aText = fClient.LastResponse();
    return true;
  };
}

// Called for a text that did not parse. Such a text is not empty, so if it did not come from the
// cache file it came from the platform.
void RecordFetcher::FlagParseError(const FetchResult& aSource) {
  if (aSource.fFromCacheFile)
    fErrorOnLoadFromCacheFiles = true;
  else
    fErrorOnLoadFromMorbelin = true;
}

// Starts with a closing bracket because the callers' prefix leaves the one around the code open.
std::string RecordFetcher::SourceText(const FetchResult& aSource) {
  return std::string("] lDataFromCacheFile [") + FlagText(aSource.fFromCacheFile) + "] lDataFromMorbelin [" +
         FlagText(aSource.fFromMorbelin) + "]";
}

std::string RecordFetcher::LinksView() const {
  // The earliest end date a campaign's date range may have. With old campaigns and
  // NrPastDaysLoaded at 30 it is today less 30 days; without them it is the present moment, so
  // ranges that have already ended drop out.
  const DateTime lEndedFrom = fOptions.LoadOldCampaigns()
                                  ? DateTime::Today().AddDays(-static_cast<double>(fOptions.NrPastDaysLoaded()))
                                  : DateTime::Now();
  return "view name(vkPromoLink) class(kPromoLink) filter(field(campaign) in(view class(kPromoCampaign_DateRanges) "
         "reference(ParentId) filter(field(DateRange.EndDate) ge(" +
         FormatPlatformDateTime(lEndedFrom) + "))))" + kCrLf +
         "viewcolumn name(promocampaign) reference(campaign.code)" + kCrLf +
         "viewcolumn name(promodefinition) reference(definition.code)" + kCrLf +
         "viewcolumn name(channel) reference(saleschannel.code)" + kCrLf +
         "viewcolumn name(storecluster) reference(storecluster.code)";
}

// Returns true when the whole link cycle ran without an error flag stopping it. aMorbelinDown also
// becomes true in a load that uses the cache files by choice, so it says that the links did not
// come from the platform, not why.
bool RecordFetcher::LoadLinks(const tkLoadLinkEvent& aOnLoadLink, bool& aMorbelinDown) {
  aMorbelinDown = false;
  // Cleared for each load, as the report loops read these flags after each link. One left over
  // from an earlier load would stop the new cycle early.
  fErrorOnLoadFromCacheFiles = false;
  fErrorOnLoadFromMorbelin = false;
  bool lResult = false;
  bool lFromCacheFile = false;
  bool lFromMorbelin = false;
  try {
    const std::string lView = LinksView();
    kLoadLinkData lLinks;
    if (fOptions.UseCacheFiles()) {
      fLog.ProcessInfoMessage("LoadLinks UseCacheFiles = true");
    } else {
      lFromMorbelin = RequestWithRetries("LoadLinks Attempt ", [&](std::string& aMessage) {
        std::unique_ptr<ViewTable> lRows;
        {
          // Needed for the request and its message only. The rows belong to lRows, so they are
          // walked after the client is released to others.
          auto lGuard = fClient.Guard();
          if (!fClient.ProcessCustomView(lView, lRows, fOptions.SmartProcessCustomView())) {
            aMessage = fClient.LastResultMessage();
            return false;
          }
        }
        // A column missing from the rows throws out of the retries to the catch below, so it ends
        // the load without another attempt.
        for (lRows->First(); !lRows->Eof(); lRows->Next()) {
          lLinks.AddData(lRows->AsString("promocampaign"), lRows->AsString("promodefinition"),
                         lRows->AsString("channel"), lRows->AsString("storecluster"));
        }
        return true;
      });
    }

    if (lFromMorbelin) {
      lResult = ReportLinksFromPlatform(lLinks, aOnLoadLink);
    } else {
      aMorbelinDown = true;
      // Unlike the records, the links do not fall back to their cache file: without the platform's
      // links the load stops, and its owner decides (OPEN loads from the cache files, a reload keeps
      // the catalogue in service).
      if (!fOptions.UseCacheFiles()) {
        fErrorOnLoadFromMorbelin = true;
        fLog.ProcessError("STOP Links Cycle => Error on reading data from Morbelin");
        return false;
      }
      // False means the file could not be read or parsed, which is already logged and flagged. A
      // missing or empty file returns true and leaves lFromCacheFile false, for the branch below
      // to report.
      if (!ReadLinksFromCacheFile(lLinks, lFromCacheFile)) return false;
      if (lFromCacheFile) {
        lResult = ReportLinksFromCacheFile(lLinks, aOnLoadLink);
      } else {
        fLog.ProcessError("LoadLinks file kPromoLink.json NOT FOUND");
        fErrorOnLoadFromCacheFiles = true;
      }
    }
    fLog.ProcessInfoMessage(std::string("END LoadLinks lDataFromCacheFile [") + FlagText(lFromCacheFile) +
                            "] lDataFromMorbelin [" + FlagText(lFromMorbelin) + "]");
  } catch (const std::exception& e) {
    // A link cycle cut short leaves part of the catalogue out: the load is not complete.
    fLog.ProcessError(e.what());
    lResult = false;
  }
  return lResult;
}

// Merges first, so the saved file and the handler get the same list. The file is written before
// the cycle starts and therefore holds all the links even if the cycle stops halfway.
bool RecordFetcher::ReportLinksFromPlatform(kLoadLinkData& aLinks, const tkLoadLinkEvent& aOnLoadLink) {
  ReportMergedLinks(aLinks.MergeDuplicates());
  fFilesCache.Write(tZR_LoaderFilesCache::kLinkFileName, aLinks.ToString());
  fLog.ProcessInfoMessage("LoadLinks file kPromoLink.json SAVED => Nr Records [" +
                          std::to_string(aLinks.Data().size()) + "]");
  bool lResult = true;
  for (const kLoadLinkDataDTO& lLink : aLinks.Data()) {
    // Leaves the loop one round after the link that raised the flag; lResult was already set to
    // false in that round.
    if (fErrorOnLoadFromMorbelin) break;
    // Without a handler the links are still merged and saved, and the result is true.
    if (!aOnLoadLink) continue;
    aOnLoadLink(lLink.fPromoCampaign, lLink.fPromoDefinition, lLink.fChannel, lLink.fStoreCluster);
    fLog.ProcessInfoMessage(std::string("END OnLoadLink fErrorOnLoadFromMorbelin [") +
                            FlagText(fErrorOnLoadFromMorbelin) + "]");
    // Fetch raises this flag even when a cache file replaced the record, so a single record the
    // platform failed to give ends the cycle after its link.
    if (fErrorOnLoadFromMorbelin) {
      fLog.ProcessError("STOP Links Cycle => Error on reading data from Morbelin");
      lResult = false;
    }
  }
  return lResult;
}

bool RecordFetcher::ReadLinksFromCacheFile(kLoadLinkData& aLinks, bool& aFound) {
  fLog.ProcessInfoMessage("LoadLinks Try search for the cache file kPromoLink.json");
  try {
    std::string lText;
    // An empty file counts as not found, unlike one whose content is no list of links, which
    // throws and is flagged as damaged.
    aFound = fFilesCache.Read(tZR_LoaderFilesCache::kLinkFileName, lText) && !lText.empty();
    if (aFound) {
      fLog.ProcessInfoMessage("LoadLinks file kPromoLink.json Found => Read content");
      if (!aLinks.LoadFromString(lText)) throw std::runtime_error("the file holds no list of links");
    }
  } catch (const std::exception& e) {
    fLog.ProcessError(std::string("Exception on Load kPromoLink.json : ") + e.what());
    fErrorOnLoadFromCacheFiles = true;
    return false;
  }
  return true;
}

bool RecordFetcher::ReportLinksFromCacheFile(kLoadLinkData& aLinks, const tkLoadLinkEvent& aOnLoadLink) {
  ReportMergedLinks(aLinks.MergeDuplicates());
  fLog.ProcessInfoMessage("LoadLinks file kPromoLink.json Found => Nr Records [" +
                          std::to_string(aLinks.Data().size()) + "]");
  // Codes in link order, the order in which the handler will hear of them. A definition named by
  // two different links is listed twice.
  std::vector<std::string> lDefinitions;
  lDefinitions.reserve(aLinks.Data().size());
  for (const kLoadLinkDataDTO& lLink : aLinks.Data()) lDefinitions.push_back(lLink.fPromoDefinition);
  // The workers use the files cache while the load does, and the test option is copied before they
  // start. Their number is half the processor's threads, held between 1 and 4: 16 threads give 4
  // workers, 6 give 3, and an unknown count of 0 gives 1.
  fReadAhead = std::make_unique<LoaderFilesCacheReadAhead>(
      lDefinitions,
      [this, lLoadTestPromo = fOptions.LoadTestPromo()](const std::string& aCode) {
        return ReadDefinitionFiles(fFilesCache, aCode, lLoadTestPromo);
      },
      ReadAheadWorkers());
  // Lives until this method ends, so its end comes on each way out: the last link, the early
  // return or an exception from the handler.
  const ReadAheadScope lReadAhead{*this};
  for (const kLoadLinkDataDTO& lLink : aLinks.Data()) {
    fLog.ProcessInfoMessage("LoadLinks fOnLoadLink from file kPromoLink.json => promocampaign [" +
                            lLink.fPromoCampaign + "] promodefinition [" + lLink.fPromoDefinition + "] channel [" +
                            lLink.fChannel + "] storecluster [" + lLink.fStoreCluster + "]");
    if (aOnLoadLink) aOnLoadLink(lLink.fPromoCampaign, lLink.fPromoDefinition, lLink.fChannel, lLink.fStoreCluster);
    fLog.ProcessInfoMessage(std::string("END OnLoadLink fErrorOnLoadFromCacheFiles [") +
                            FlagText(fErrorOnLoadFromCacheFiles) + "]");
    if (fErrorOnLoadFromCacheFiles) {
      fLog.ProcessError("STOP Links Cycle => Error on reading data from Cache Files");
      return false;
    }
  }
  return true;
}

// Null when neither source has a text or when the text does not parse. The error flags, not the
// null, tell the link cycle to stop.
std::unique_ptr<kPromoCampaign> RecordFetcher::GetCampaign(const std::string& aCode) {
  LoaderLog::TimerScope lTimer(fLog);
  const std::string lIndentation = LoaderLog::Indentation();
  // The bracket stays open: each use adds the closing one itself or gets it from SourceText.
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
  // A campaign is asked for by its code as the id and comes back as one object, whereas a
  // definition is asked for by a filter and comes back as a list.
  lPlan.fRequest = RestRequest("kPromoCampaign", aCode, "", /*aUseID=*/false);
  const FetchResult lSource = Fetch(lPlan);

  std::unique_ptr<kPromoCampaign> lCampaign;
  if (!lSource.fText.empty()) {
    try {
      lCampaign = ReadPromoCampaign(lSource.fText);
    } catch (const std::exception& e) {
      fLog.ProcessError("GetCampaign: [" + aCode + "] " + e.what());
      FlagParseError(lSource);
    }
  }
  lTimer.Close(P + SourceText(lSource));
  return lCampaign;
}

// Returns the definition with its benefits' translations already added, but not its own, for which
// GetPromoDefinitionTranslatable is called. An exception while a benefit is handled loses the
// whole definition.
std::unique_ptr<kPromoDefinition> RecordFetcher::GetPromoDefinition(const std::string& aCode) {
  LoaderLog::TimerScope lTimer(fLog);
  const std::string lIndentation = LoaderLog::Indentation();
  const std::string P = "GetPromoDefinition [" + aCode;
  const std::string PC = "GetPromoDefinition: [" + aCode;
  // Replaces what the previous definition left unused. After the record and the benefits' files
  // are consumed, the definition's own translation file stays here for
  // GetPromoDefinitionTranslatable; if another definition is taken first, that file is read from
  // disk instead.
  if (fReadAhead) fReadAheadFiles = fReadAhead->Take(aCode);
  FetchPlan lPlan;
  lPlan.fFile = DefinitionFile(aCode);
  lPlan.fUseCacheLine = lIndentation + PC + "] UseCacheFiles = true";
  lPlan.fTrySearchLine = P + "] Try search for the cache file [" + lPlan.fFile + "]";
  lPlan.fFoundPrefix = lIndentation + PC + "] file [" + lPlan.fFile + "] FOUND => ";
  lPlan.fNotFoundLine = P + "] file [" + lPlan.fFile + "] NOT FOUND";
  lPlan.fExceptionPrefix = "Exception on Load " + lPlan.fFile + " : ";
  // A load from the cache files makes tens of thousands of plans that never ask the platform.
  if (!fOptions.UseCacheFiles()) {
    lPlan.fAttemptPrefix = P + "] Attempt ";
    lPlan.fSavedPrefix = lIndentation + P + "] file [" + lPlan.fFile + "] SAVED => ";
    // The code stands between quotes in the filter, hence the call to QuoteViewText. The reader
    // takes the first element of the list that comes back.
    lPlan.fRequest =
        RestRequest("kPromoDefinition", "", "field(patentid.code) eq('" + QuoteViewText(aCode) + "')", /*aUseID=*/true);
  }
  FetchResult lSource = Fetch(lPlan);

  std::unique_ptr<kPromoDefinition> lDefinition;
  if (!lSource.fText.empty()) {
    try {
      // Sends a request of its own while the record is being read. That works because RestRequest
      // released the client when it returned, before the reading began.
      const auto lOnBenefit = [&](kPromoBenefit& aBenefit) { GetPromoBenefitTranslatable(aCode, aBenefit); };
      // A misspelt enumeration text reads as its type's default; the log says so, once per member.
      const auto lOnUnknownText = [&](const std::string& aField, const std::string& aText, std::string_view aReadAs) {
        fLog.ProcessInfoMessage("WARNING " + PC + "] unknown text [" + aText + "] in field [" + aField + "] read as [" +
                                std::string(aReadAs) + "]");
      };
      // Null when nothing was read ahead, when the worker could not read the record or when the
      // text came from the platform; the text is then parsed here.
      if (auto* lAhead = dynamic_cast<DefinitionAhead*>(lSource.fRecord.get())) {
        // Read ahead: what the reader told its handlers is told again, in the order it came.
        for (const DefinitionAhead::Event& lEvent : lAhead->fEvents) {
          if (lEvent.fBenefit)
            lOnBenefit(lAhead->fDefinition->fBenefitList[*lEvent.fBenefit]);
          else
            lOnUnknownText(lEvent.fField, lEvent.fText, lEvent.fReadAs);
        }
        // Moved after the last event, since the events still reach into its benefit list and an
        // exception among them must leave the result null.
        lDefinition = std::move(lAhead->fDefinition);
      } else {
        lDefinition = ReadPromoDefinition(lSource.fText, fOptions.LoadTestPromo(), lOnBenefit, lOnUnknownText);
      }
      // A link names this definition: a cache file that holds none is damaged, and the platform is asked.
      if (!lDefinition && lSource.fFromCacheFile) {
        // An empty list from the platform also gives null, but without this error or a flag.
        fLog.ProcessError(PC + "] file [" + lPlan.fFile + "] holds no definition");
        fErrorOnLoadFromCacheFiles = true;
      }
    } catch (const std::exception& e) {
      fLog.ProcessError(PC + "] " + e.what());
      FlagParseError(lSource);
    }
  }
  lTimer.Close(P + SourceText(lSource));
  return lDefinition;
}

// Adds translations to what aTranslatable already holds. Missing or unparsable translations are
// logged without raising an error flag, so they do not stop the link cycle.
void RecordFetcher::Translate(const TranslationPlan& aTranslation, Translatable& aTranslatable) {
  LoaderLog::TimerScope lTimer(fLog);
  const std::string lIndentation = LoaderLog::Indentation();
  const std::string P = aTranslation.fOperation + " [" + aTranslation.fKey;
  const std::string PC = aTranslation.fOperation + ": [" + aTranslation.fKey;
  FetchPlan lPlan;
  lPlan.fFile = aTranslation.fFile;
  // Keeps Fetch from raising the error flags for this plan, whichever source fails.
  lPlan.fRecord = false;
  lPlan.fGuardCacheRead = false;
  lPlan.fUseCacheLine = lIndentation + (aTranslation.fUseCacheWithColon ? PC : P) + "] UseCacheFiles = true";
  lPlan.fTrySearchLine = P + "] Try search for the cache file [" + lPlan.fFile + "]";
  lPlan.fFoundPrefix = lIndentation + PC + "] file [" + lPlan.fFile + "] FOUND => ";
  lPlan.fNotFoundLine = P + "] file [" + lPlan.fFile + "] NOT FOUND";
  if (!fOptions.UseCacheFiles()) {
    lPlan.fAttemptPrefix = P + "] Attempt ";
    // The saved line has a key of its own: for a benefit the other lines show the definition code
    // and the id, this one the id alone.
    lPlan.fSavedPrefix = lIndentation + aTranslation.fOperation + " [" + aTranslation.fSavedKey + "] file [" +
                         lPlan.fFile + "] SAVED => ";
    lPlan.fRequest = RestRequest(aTranslation.fClassName, "", aTranslation.fFilter, /*aUseID=*/false);
  }
  const FetchResult lSource = Fetch(lPlan);

  if (!lSource.fText.empty()) {
    try {
      // Both ways add the same fields, as the worker parsed the file with the same field list, and
      // neither replaces a field that is already there.
      if (const auto* lAhead = dynamic_cast<const TranslationsAhead*>(lSource.fRecord.get()))
        AddTranslations(lAhead->fTranslatable, aTranslatable);
      else
        ReadTranslations(lSource.fText, aTranslation.fFields, aTranslatable);
    } catch (const std::exception& e) {
      fLog.ProcessError(PC + "] " + e.what());
    }
  }
  lTimer.Close(P + "]");
}

void RecordFetcher::GetCampaignTranslatable(kPromoCampaign& aPromoCampaign) {
  const std::string& lCode = aPromoCampaign.fCode;
  // The plan is filled by position and several neighbouring members are texts, so swapping two of
  // them still compiles. The workers do not read campaign files, so this one comes from the
  // platform or straight from the disk.
  Translate({"GetCampaignTranslatable",
             lCode,
             lCode,
             true,
             "kPromoCampaign_D",
             "field(ParentId.Code) eq('" + QuoteViewText(lCode) + "')",
             "kPromoCampaign-" + SanitizeFileName(lCode) + "-Translatable.json",
             {"description"}},
            aPromoCampaign.fTranslatable);
}

void RecordFetcher::GetPromoDefinitionTranslatable(kPromoDefinition& aPromoDefinition) {
  const std::string& lCode = aPromoDefinition.fCode;
  // Uses the code inside the record for both the filter and the file name, and so finds the file a
  // worker read ahead under that code.
  Translate({"GetPromoDefinitionTranslatable", lCode, lCode, false, "kPromoDefinition_D",
             "field(ParentId.Code) eq('" + QuoteViewText(lCode) + "')", DefinitionTranslatableFile(lCode),
             kDefinitionTranslatedFields},
            aPromoDefinition.fTranslatable);
}

void RecordFetcher::GetPromoBenefitTranslatable(const std::string& aDefinitionCode, kPromoBenefit& aPromoBenefit) {
  const std::string& lId = aPromoBenefit.fVbId;
  Translate({"GetPromoBenefitTranslatable", aDefinitionCode + "-" + lId, lId, false, "kPromoDefinition_Benefits_D",
             "field(ParentId) eq('" + QuoteViewText(lId) + "')", BenefitTranslatableFile(aDefinitionCode, lId),
             kBenefitTranslatedFields},
            aPromoBenefit.fTranslatable);
}

// Reads one value of a store, with a single attempt and no retries. Unlike in the record fetches,
// an empty value is a proper answer: it is saved as an empty file, and such a file later counts as
// found.
std::string RecordFetcher::StoreLookup(const std::string& aOperation, const std::string& aCode,
                                       const std::string& aFile, const std::string& aAnswerLabel,
                                       const std::string& aView, const std::string& aColumn) {
  const std::string P = aOperation + " [" + aCode;
  fLog.ProcessInfoMessage(P + "] UseCacheFiles = [" + FlagText(fOptions.UseCacheFiles()) + "]");
  std::string lAnswer;
  bool lFromCacheFile = false;
  bool lFromMorbelin = false;
  if (!fOptions.UseCacheFiles()) {
    std::string lMessage;
    {
      auto lGuard = fClient.Guard();
      std::unique_ptr<ViewTable> lRow;
      lFromMorbelin = fClient.ProcessCustomView(1, 0, aView, lRow, fOptions.SmartProcessCustomView());
      if (lFromMorbelin) {
        lRow->First();
        // An answer without the column asked for fails like a refused one, so the cache file still counts.
        try {
          // A store without a matching row leaves the answer empty but still from the platform.
          // With several rows the first one counts, so the view's order decides.
          if (!lRow->Eof()) lAnswer = lRow->AsString(aColumn);
        } catch (const std::out_of_range& e) {
          // Turned back to false so that the code below logs the attempt, raises the flag and
          // tries the cache file rather than saving an empty answer.
          lFromMorbelin = false;
          lMessage = e.what();
        }
      } else {
        lMessage = fClient.LastResultMessage();
      }
    }
    if (!lFromMorbelin) {
      // Stays raised even if the cache file then gives the value, so a link cycle from the
      // platform stops for this as it does for a record.
      fErrorOnLoadFromMorbelin = true;
      fLog.ProcessError(P + "] Attempt 1 : " + lMessage);
    }
  }
  if (lFromMorbelin) {
    fFilesCache.Write(aFile, lAnswer);
    fLog.ProcessInfoMessage(P + "] file [" + aFile + "] SAVED => " + aAnswerLabel + " [" + lAnswer + "]");
  } else {
    fLog.ProcessInfoMessage(P + "] Try search for the cache file [" + aFile + "]");
    try {
      if (fFilesCache.Read(aFile, lAnswer)) {
        lFromCacheFile = true;
        fLog.ProcessInfoMessage(P + "] FOUND => " + aAnswerLabel + " [" + lAnswer + "]");
      } else {
        fLog.ProcessError(P + "] NOT FOUND");
        fErrorOnLoadFromCacheFiles = true;
      }
    } catch (const std::exception& e) {
      fLog.ProcessError("Exception on Load " + aFile + " : " + e.what());
      fErrorOnLoadFromCacheFiles = true;
      // A read that broke off may have left part of the text; the caller gets an empty value
      // instead.
      lAnswer.clear();
    }
  }
  fLog.ProcessInfoMessage(P + "] lDataFromCacheFile [" + FlagText(lFromCacheFile) + "] lDataFromMorbelin [" +
                          FlagText(lFromMorbelin) + "]");
  return lAnswer;
}

std::string RecordFetcher::GetStoreOfficialPriceGroup(const std::string& aCode) {
  // Taken once, so both ends of the validity period are compared with the same day.
  const std::string lToday = FormatPlatformDateTime(DateTime::Today());
  const std::string lStart = "field([Calendar][PriceCalendarType]@kPriceCalendar.ValidityPeriod.StartDate)";
  const std::string lEnd = "field([Calendar][PriceCalendarType]@kPriceCalendar.ValidityPeriod.EndDate)";
  // Selects the price groups whose period holds today: with today at 15 March, one running from 1
  // to 31 March passes and one starting on 1 April does not. Either end may pass by nu('')
  // instead. Rows are sorted by ascending Sequence, so StoreLookup takes the group with the lowest
  // one.
  const std::string lView =
      "view  name(vStore_OfficialPrices) class(kStore_OfficialPrices) filter(field(ParentId.Code) eq('" +
      QuoteViewText(aCode) + "') and(" + lStart + " nu('') or(" + lStart + " le(" + lToday + ")))" + " and(" + lEnd +
      " nu('') or(" + lEnd + " ge(" + lToday + "))))" + " order(field(Sequence) direction(asc))" + kCrLf +
      "viewcolumn name(Sequence) reference(Sequence)" + kCrLf +
      "viewcolumn name(PriceGroupCode) reference(PriceGroup.Code)" + kCrLf +
      "viewcolumn name(StoreCode) reference(ParentId.Code)";
  return StoreLookup("GetStoreOfficialPriceGroup", aCode, "kStore_OfficialPrices-" + SanitizeFileName(aCode) + ".txt",
                     "PriceGroupCode", lView, "PriceGroupCode");
}

std::string RecordFetcher::GetStoreLanguage(const std::string& aCode) {
  const std::string lView = "view  name(vStore_Language) class(kStore)  filter(field(Code) eq('" +
                            QuoteViewText(aCode) + "'))" + kCrLf +
                            "viewcolumn name(LanguageCode) reference(Language.Code)";
  // The two last texts differ in use: "Language Code" is the label in the log, while
  // "LanguageCode" must match the viewcolumn name above, or the lookup fails with a missing
  // column.
  return StoreLookup("GetStoreLanguage", aCode, "kStore_Languages-" + SanitizeFileName(aCode) + ".txt", "Language Code",
                     lView, "LanguageCode");
}

}  // namespace promoe
