#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "catalogue/LoaderEvents.h"
#include "catalogue/LoaderFilesCacheReadAhead.h"
#include "catalogue/PromoEnums.h"

namespace promoe {

class kDynamicCluster;
class kLoadLinkData;
class LoaderLog;
class LoaderOptions;
class kPromoBenefit;
class kPromoCampaign;
class kPromoDefinition;
class Translatable;
class tZR_LoaderFilesCache;
class tZR_MorbelinClient;

// Fetches the catalogue record by record on the thread that loads the instance: the links, then,
// from within the link handler, campaigns, definitions, translations, clusters and store data. Each
// comes from the platform, tried NrRetry + 1 times until the load's deadline, and is written to its
// cache file at once; what the platform cannot give is read from the cache file. Failures travel as
// log lines, the two error flags and neutral answers; the flags are this thread's alone.
class RecordFetcher {
 public:
  // Borrows all four from the loader that owns it.
  RecordFetcher(const LoaderOptions& aOptions, LoaderLog& aLog, tZR_MorbelinClient& aClient,
                tZR_LoaderFilesCache& aFilesCache);

  // Set when a record's cache file is missing, unreadable or unparsable. Cleared by LoadLinks.
  bool ErrorOnLoadFromCacheFiles() const { return fErrorOnLoadFromCacheFiles; }
  void SetErrorOnLoadFromCacheFiles(bool aValue) { fErrorOnLoadFromCacheFiles = aValue; }
  // Set when a record request failed after all attempts, or a record from the platform was
  // unparsable. Cleared by LoadLinks.
  bool ErrorOnLoadFromMorbelin() const { return fErrorOnLoadFromMorbelin; }
  void SetErrorOnLoadFromMorbelin(bool aValue) { fErrorOnLoadFromMorbelin = aValue; }

  // Reads the link records and reports each through aOnLoadLink. aMorbelinDown tells that the
  // platform was not used (unreachable, or UseCacheFiles). False when the links could not be read or
  // the cycle stopped on a record error.
  bool LoadLinks(const tkLoadLinkEvent& aOnLoadLink, bool& aMorbelinDown);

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

  // Store look-ups of the load: one platform attempt, then the cache file. Empty when unknown.
  std::string GetStoreOfficialPriceGroup(const std::string& aCode);
  std::string GetStoreLanguage(const std::string& aCode);

 private:
  enum class FetchPayload : uint8_t {
    Length,  // "Length [" + characters + "]"
    Text,    // the text itself
    None,    // nothing
  };
  // One fetch of a record, translation or cluster: its cache file, its log lines and its request.
  struct FetchPlan {
    std::string fFile;
    bool fRecord = true;          // failures set the two error flags
    bool fGuardCacheRead = true;  // a cache-file read error is reported rather than thrown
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
    std::unique_ptr<LoaderFilesCacheReadAhead::ReadAheadRecord> fRecord;  // the record read from fText ahead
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
  using Request = std::function<bool(std::optional<std::string>&, std::string&)>;

  // Drops the read-ahead of a load from the cache files when the link cycle ends, however it ends.
  struct ReadAheadScope {
    RecordFetcher& fFetcher;
    ~ReadAheadScope() {
      fFetcher.fReadAhead.reset();
      fFetcher.fReadAheadFiles.clear();
    }
  };

  static std::string Payload(FetchPayload aPayload, const std::string& aText);
  // A cache file of the final directory as tZR_LoaderFilesCache::Read gives it, taken from the files
  // read ahead when they hold it (with what was read from it, into aResult).
  bool ReadCacheFile(const std::string& aName, std::string& aText, FetchResult& aResult);
  static std::string SourceText(const FetchResult& aSource);
  FetchResult Fetch(const FetchPlan& aPlan);
  // One line for all the link rows that repeated an earlier one.
  void ReportMergedLinks(size_t aDuplicates);
  // Asks the platform NrRetry + 1 times at most, one attempt after another, until aAttempt answers
  // true; each failure is logged as aAttemptPrefix + its number + " : " + aMessage. The attempts end
  // early once StopRetrying answers true (the load's deadline has passed, or the load was cancelled).
  bool RequestWithRetries(const std::string& aAttemptPrefix,
                          const std::function<bool(std::string& aMessage)>& aAttempt);
  // The view of the links of the campaigns that have not ended (or ended NrPastDaysLoaded days ago).
  std::string LinksView() const;
  // Saves the links the platform gave and reports each; false when a record error stopped the cycle.
  bool ReportLinksFromPlatform(kLoadLinkData& aLinks, const tkLoadLinkEvent& aOnLoadLink);
  // aFound tells that the file held links; false, with the error logged, when it could not be read.
  bool ReadLinksFromCacheFile(kLoadLinkData& aLinks, bool& aFound);
  // Reports each link of the cache file; false when a record error stopped the cycle.
  bool ReportLinksFromCacheFile(kLoadLinkData& aLinks, const tkLoadLinkEvent& aOnLoadLink);
  // The log lines of a product or store cluster fetch, whose cache file holds one delimited line.
  static FetchPlan CodeListPlan(const std::string& aOperation, const std::string& aCode,
                                const std::string& aIndentation, const std::string& aFile);
  // GET of a "data" resource, the whole answer cached.
  Request RestRequest(std::string aClassName, std::string aId, std::string aFilter, bool aUseID);
  // A record that cannot be read marks the source it came from.
  void FlagParseError(const FetchResult& aSource);
  void Translate(const TranslationPlan& aTranslation, Translatable& aTranslatable);
  // One store look-up of the load: aView's first row's aColumn, saved to aFile, or read from it.
  std::string StoreLookup(const std::string& aOperation, const std::string& aCode, const std::string& aFile,
                          const std::string& aAnswerLabel, const std::string& aView, const std::string& aColumn);

  const LoaderOptions& fOptions;
  LoaderLog& fLog;
  // Guards itself; a request and the reading of its outcome are made under its Guard().
  tZR_MorbelinClient& fClient;
  tZR_LoaderFilesCache& fFilesCache;

  bool fErrorOnLoadFromCacheFiles = false;
  bool fErrorOnLoadFromMorbelin = false;
  // While the links of a load from the cache files are reported: the definitions' files read ahead,
  // and those of the definition being read.
  std::unique_ptr<LoaderFilesCacheReadAhead> fReadAhead;
  LoaderFilesCacheReadAhead::ReadAheadFiles fReadAheadFiles;
};

}  // namespace promoe
