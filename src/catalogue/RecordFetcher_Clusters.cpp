/*
 * Builds the member lists and filter clusters that the catalogue needs. The getters work alike:
 * each fills a FetchPlan with its cache file name, log texts and a request closure, hands it to
 * Fetch and turns the result into its return value. Product and store clusters are read back from
 * delimited text whichever source supplied it, while a dynamic cluster is built straight from the
 * platform's row and parsed only when it came from the cache file. The closures capture locals and
 * parameters by reference, so they must not be kept beyond the getter that made them.
 */
#include "base/DelimitedText.h"
#include "base/TextUtils.h"
#include "base/tZR_Application.h"
#include "catalogue/CodeList.h"
#include "catalogue/LoaderLog.h"
#include "catalogue/LoaderOptions.h"
#include "catalogue/RecordFetcher.h"
#include "catalogue/kDynamicCluster.h"
#include "platform/QuoteViewText.h"
#include "platform/tZR_MorbelinClient.h"

namespace promoe {

namespace {

constexpr const char* kCrLf = "\r\n";

// An empty list is the empty file. Files that hold "\"\"" for it, as some earlier versions wrote, read
// back as the empty list too.
std::string CodeListText(std::vector<std::string> aCodes) {
  std::erase(aCodes, std::string());
  return JoinDelimited(aCodes);
}

std::vector<std::string> CodeListFromText(std::string_view aText) {
  std::vector<std::string> lCodes = SplitDelimited(aText);
  std::erase(lCodes, std::string());
  return lCodes;
}

}  // namespace

// Fills in what the two code list getters share; the caller still has to set fRequest before Fetch
// can use the plan. P leaves its bracket open so that each line can close it in its own way: for
// "GetStoreCluster", code "S1", indentation ".." and file "kStore-S1.txt", fAttemptPrefix is
// "GetStoreCluster [S1] Attempt " and fSavedPrefix is "..GetStoreCluster [S1] file [kStore-S1.txt]
// SAVED => ".
RecordFetcher::FetchPlan RecordFetcher::CodeListPlan(const std::string& aOperation, const std::string& aCode,
                                                     const std::string& aIndentation, const std::string& aFile) {
  const std::string P = aOperation + " [" + aCode;
  FetchPlan lPlan;
  lPlan.fFile = aFile;
  lPlan.fUseCacheLine = aIndentation + P + "] UseCacheFiles = true";
  lPlan.fAttemptPrefix = P + "] Attempt ";
  lPlan.fTrySearchLine = aOperation + " Try search for the cache file [" + aFile + "]";
  lPlan.fFoundPrefix = aIndentation + aOperation + " file [" + aFile + "] FOUND => ";
  lPlan.fFoundPayload = FetchPayload::Text;
  lPlan.fNotFoundLine = aOperation + " file [" + aFile + "] NOT FOUND";
  lPlan.fExceptionPrefix = "Exception on Load " + aFile + " : ";
  lPlan.fSavedPrefix = aIndentation + P + "] file [" + aFile + "] SAVED => ";
  lPlan.fSavedPayload = FetchPayload::Text;
  // CodeListText writes a cluster without members as an empty file, so Fetch has to accept such a
  // file as an answer.
  lPlan.fEmptyFileIsAnswer = true;
  return lPlan;
}

std::vector<std::string> RecordFetcher::GetProductCluster(const std::string& aCode) {
  LoaderLog::TimerScope lTimer(fLog);
  const std::string P = "GetProductCluster [" + aCode;
  FetchPlan lPlan = CodeListPlan("GetProductCluster", aCode, std::string(Application().GetTimerCount(), '.'),
                                 "kProduct-" + SanitizeFileName(aCode) + ".json");
  lPlan.fRequest = [&](std::optional<std::string>& aText, std::string& aMessage) {
    // Held until the closure returns, so that LastResultMessage below still belongs to this
    // request and not to another user of the client.
    auto lGuard = fClient.Guard();
    std::vector<std::string> lCodes;
    if (!fClient.GetClusterObjectsCode("kProduct", aCode, lCodes, fOptions.SmartProcessCustomView())) {
      aMessage = fClient.LastResultMessage();
      return false;
    }
    aText = CodeListText(std::move(lCodes));
    return true;
  };
  const FetchResult lSource = Fetch(lPlan);
  std::vector<std::string> lCodes = CodeListFromText(lSource.fText);
  // The first timer covers the fetch and the splitting; the sort gets a timer of its own so that
  // the log shows the two costs apart.
  lTimer.Close(P + "] Start Sort");

  LoaderLog::TimerScope lSortTimer(fLog);
  // The sort runs after the text was cached, so it is needed on every call, including one served
  // from the cache file.
  SortCodeList(lCodes);
  lSortTimer.Close(P + SourceText(lSource));
  return lCodes;
}

std::vector<std::string> RecordFetcher::GetStoreCluster(const std::map<std::string, std::string>& aManagedStores,
                                                        const std::string& aCode) {
  LoaderLog::TimerScope lTimer(fLog);
  FetchPlan lPlan =
      CodeListPlan("GetStoreCluster", aCode, LoaderLog::Indentation(), "kStore-" + SanitizeFileName(aCode) + ".txt");
  lPlan.fRequest = [&](std::optional<std::string>& aText, std::string& aMessage) {
    auto lGuard = fClient.Guard();
    std::unique_ptr<ViewTable> lStores;
    if (!fClient.GetClusterObjects("kStore", aCode, {"Code"}, lStores, fOptions.SmartProcessCustomView())) {
      aMessage = fClient.LastResultMessage();
      return false;
    }
    std::vector<std::string> lServed;
    for (lStores->First(); !lStores->Eof(); lStores->Next()) {
      std::string lStore = lStores->AsString("Code");
      // Filtering happens before the list becomes text, so the stores outside aManagedStores reach
      // neither the result nor the cache file.
      if (aManagedStores.contains(lStore)) lServed.push_back(std::move(lStore));
    }
    aText = CodeListText(std::move(lServed));
    return true;
  };
  const FetchResult lSource = Fetch(lPlan);
  std::vector<std::string> lStores = CodeListFromText(lSource.fText);
  lTimer.Close("GetStoreCluster [" + aCode + SourceText(lSource));
  return lStores;
}

// Returns null when the platform has no row for the code, or when neither source gave a readable
// cluster. Unlike the code lists, this plan leaves fEmptyFileIsAnswer false, because even a
// cluster without a filter is saved as text.
std::unique_ptr<kDynamicCluster> RecordFetcher::GetDynamicCluster(tkClusterType aType, const std::string& aCode) {
  const std::string lClass = std::string(MemberClass(aType)) + "_C";
  LoaderLog::TimerScope lTimer(fLog);
  const std::string lIndentation = LoaderLog::Indentation();
  const std::string P = "GetDynamicCluster [" + aCode;
  FetchPlan lPlan;
  lPlan.fFile = lClass + "-" + SanitizeFileName(aCode) + ".json";
  lPlan.fUseCacheLine = lIndentation + P + "] UseCacheFiles = true";
  lPlan.fAttemptPrefix = "GetDynamicCluster Attempt ";
  lPlan.fTrySearchLine = P + "] Try search for the cache file [" + lPlan.fFile + "]";
  lPlan.fFoundPrefix = lIndentation + "GetDynamicCluster[" + aCode + "] file [" + lPlan.fFile + "] FOUND => ";
  lPlan.fNotFoundLine = P + "] file [" + lPlan.fFile + "] NOT FOUND";
  lPlan.fExceptionPrefix = "Exception on Load " + lPlan.fFile + " : ";
  lPlan.fSavedPrefix = lIndentation + P + "] file [" + lPlan.fFile + "] SAVED";
  lPlan.fSavedPayload = FetchPayload::None;

  std::unique_ptr<kDynamicCluster> lCluster;
  bool lNoRow = false;
  const std::string lView = "view name(vkDynamicCluster) class(" + lClass + ") filter(field(code) eq('" +
                            QuoteViewText(aCode) + "'))" + kCrLf + "viewcolumn name(id) reference(id)" + kCrLf +
                            "viewcolumn name(filtertype) reference(filtertype)" + kCrLf +
                            "viewcolumn name(filter) reference(filter)";
  lPlan.fRequest = [&](std::optional<std::string>& aText, std::string& aMessage) {
    auto lGuard = fClient.Guard();
    std::unique_ptr<ViewTable> lRow;
    if (!fClient.ProcessCustomView(1, 0, lView, lRow, fOptions.SmartProcessCustomView())) {
      aMessage = fClient.LastResultMessage();
      return false;
    }
    lRow->First();
    lNoRow = lRow->Eof();
    // Still counts as an answer, so it is not retried; aText stays unset because there is nothing
    // to cache.
    if (lNoRow) return true;
    lCluster = std::make_unique<kDynamicCluster>();
    lCluster->fClusterType = aType;
    lCluster->fId = lRow->AsString("id");
    lCluster->fCode = aCode;
    // Only filtertype "2" takes over the filter text; for other values the type and the filter
    // keep the defaults of kDynamicCluster.
    if (lRow->AsString("filtertype") == "2") {
      lCluster->fFilterType = tkClusterFilterType::cft_filter;
      lCluster->fFilter = lRow->AsString("filter");
    }
    aText = lCluster->ToString();
    return true;
  };
  const FetchResult lSource = Fetch(lPlan);
  if (lSource.fFromMorbelin && lNoRow) fLog.ProcessError(P + "] NOT FOUND on Morbelin");
  if (lSource.fFromCacheFile) {
    try {
      // The assignment happens only once the constructor has succeeded, so unreadable text leaves
      // the pointer null and the caller gets no half-read cluster.
      lCluster = std::make_unique<kDynamicCluster>(lSource.fText);
    } catch (const std::exception& e) {
      fLog.ProcessError("GetDynamicCluster: [" + aCode + "] " + e.what());
      FlagParseError(lSource);
    }
  }
  lTimer.Close(P + SourceText(lSource));
  return lCluster;
}

}  // namespace promoe
