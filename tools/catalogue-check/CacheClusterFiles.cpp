#include "CacheClusterFiles.h"

#include <algorithm>
#include <exception>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "base/DelimitedText.h"
#include "catalogue/PromoEnums.h"
#include "catalogue/kDynamicCluster.h"
#include "catalogue/tZR_LoaderFilesCache.h"

namespace promoe::check {

namespace {

namespace fs = std::filesystem;

// A start from the cache files that meets a damaged one loads from the platform instead.
constexpr std::string_view kStartFails =
    "; a start from these files loads from the platform instead, and fails while it is down";

// What the file reader puts in place of bytes that are not UTF-8.
constexpr std::string_view kReplacement = "\xEF\xBF\xBD";

struct ClusterFileKind {
  std::string_view fPrefix;
  std::string_view fSuffix;
  std::string_view fName;  // "product cluster"
  bool fCodeList;          // a comma-separated code list; else a cluster record
  bool fEmptyIsSuspect;    // a store cluster may well serve none of the instance's stores
  tkClusterType fClusterType = tkClusterType::ct_Customer;
};

constexpr ClusterFileKind kKinds[] = {
    {"kProduct-", ".json", "product cluster", true, true},
    {"kStore-", ".txt", "store cluster", true, false},
    {"kCustomer_C-", ".json", "customer cluster", false, false, tkClusterType::ct_Customer},
    {"kLoyaltyCustomer_C-", ".json", "loyalty-customer cluster", false, false, tkClusterType::ct_LoyaltyCustomer},
};

class ClusterFileChecker {
 public:
  ClusterFileChecker(const fs::path& aDirectory, Findings& aFindings)
      : fFiles(aDirectory.string(), "", ""), fFindings(aFindings) {}

  void Check(const std::string& aFile, const ClusterFileKind& aKind) {
    const std::string lCode =
        aFile.substr(aKind.fPrefix.size(), aFile.size() - aKind.fPrefix.size() - aKind.fSuffix.size());
    fWhere = aFile + ": " + std::string(aKind.fName) + " " + lCode;
    std::string lText;
    try {
      fFiles.Read(aFile, lText);
    } catch (const std::exception& e) {
      return Error(std::string("cannot be read: ") + e.what() + std::string(kStartFails));
    }
    if (lText.find(kReplacement) != std::string::npos)
      Error("holds bytes that are not UTF-8; they read as U+FFFD, and the codes holding them match nothing");
    if (aKind.fCodeList)
      CheckCodeList(lText, aKind);
    else
      CheckClusterRecord(lText, aKind);
  }

 private:
  void Error(const std::string& aMessage) { fFindings.push_back({true, fWhere, aMessage}); }

  void CheckCodeList(const std::string& aText, const ClusterFileKind& aKind) {
    const size_t lFirst = aText.find_first_not_of(" \t\r\n");
    if (lFirst != std::string::npos && (aText[lFirst] == '[' || aText[lFirst] == '{'))
      return Error("holds JSON, but the loader reads comma-separated codes: it reads as the codes " + CodesText(aText));
    const std::vector<std::string> lCodes = SplitDelimited(aText);
    for (size_t lIndex = 0; lIndex < lCodes.size(); ++lIndex)
      if (lCodes[lIndex].find_first_of("\r\n") != std::string::npos)
        return Error("code " + std::to_string(lIndex + 1) +
                     " runs over a line break: a quote is never closed, so the rest of the file reads as one code");
    const bool lEmpty =
        std::all_of(lCodes.begin(), lCodes.end(), [](const std::string& aCode) { return aCode.empty(); });
    if (lEmpty && aKind.fEmptyIsSuspect)
      fFindings.push_back({false, fWhere, "lists no product; no line is ever in it"});
  }

  void CheckClusterRecord(const std::string& aText, const ClusterFileKind& aKind) {
    if (aText.empty()) return Error("empty: the load finds no cluster in it" + std::string(kStartFails));
    const nlohmann::json lRecord = nlohmann::json::parse(aText, nullptr, false);
    if (lRecord.is_discarded() || !lRecord.is_object() || aText.front() != '{')
      return Error(
          "holds no JSON object: the loader reads it as a cluster without id or filter, so no customer is "
          "ever known to be in it");
    const kDynamicCluster lCluster(aText);
    if (lCluster.fClusterType != aKind.fClusterType)
      Error("clustertype: '" + lRecord.value("clustertype", std::string()) + "' reads as " +
            std::string(EnumName(lCluster.fClusterType)) + ", so membership is asked of the other kind of customer");
    const std::string lFilterType = lRecord.value("filtertype", std::string());
    if (lFilterType != EnumName(tkClusterFilterType::cft_list) &&
        lFilterType != EnumName(tkClusterFilterType::cft_filter))
      Error("filtertype: '" + lFilterType + "' is neither cft_list nor cft_filter; it reads as cft_filter");
    else if (lCluster.fFilterType == tkClusterFilterType::cft_list && lCluster.fId.empty())
      Error("id: empty; a list cluster without id has no member");
  }

  static std::string CodesText(const std::string& aText) {
    std::string lText;
    for (const std::string& lCode : SplitDelimited(aText)) lText += (lText.empty() ? "'" : ", '") + lCode + "'";
    return lText;
  }

  tZR_LoaderFilesCache fFiles;  // the loader's reader: byte-order marks, UTF-16, unreadable files
  Findings& fFindings;
  std::string fWhere;
};

}  // namespace

void CheckCacheClusterFiles(const fs::path& aDirectory, Findings& aFindings) {
  std::vector<std::string> lNames;
  for (const auto& lEntry : fs::directory_iterator(aDirectory)) lNames.push_back(lEntry.path().filename().string());
  std::sort(lNames.begin(), lNames.end());
  ClusterFileChecker lChecker(aDirectory, aFindings);
  for (const std::string& lName : lNames)
    for (const ClusterFileKind& lKind : kKinds)
      if (lName.size() > lKind.fPrefix.size() + lKind.fSuffix.size() && lName.starts_with(lKind.fPrefix) &&
          lName.ends_with(lKind.fSuffix) && !lName.ends_with("-Translatable.json"))
        lChecker.Check(lName, lKind);
}

}  // namespace promoe::check
