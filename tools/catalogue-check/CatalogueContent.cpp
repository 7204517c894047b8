#include "CatalogueContent.h"

#include <fstream>
#include <sstream>
#include <stdexcept>

#include "CacheClusterFiles.h"
#include "JsonMember.h"
#include "base/DelimitedText.h"
#include "base/TextUtils.h"

namespace promoe::check {

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// A file that cannot be opened gives an empty text, which ReadJson then reports as not JSON.
std::string ReadFile(const fs::path& aPath) {
  std::ifstream lFile(aPath, std::ios::binary);
  std::ostringstream lText;
  lText << lFile.rdbuf();
  return lText.str();
}

// The JSON of a file, or nothing (and a finding) when it is not JSON.
std::optional<json> ReadJson(const fs::path& aPath, Findings& aFindings) {
  try {
    return json::parse(ReadFile(aPath));
  } catch (const json::exception& e) {
    aFindings.push_back({true, aPath.filename().string(), std::string("not JSON: ") + e.what()});
    return std::nullopt;
  }
}

// --- simulator dataset: records by class, relations by id ---

class Dataset {
 public:
  Dataset(const fs::path& aDirectory, Findings& aFindings) : fFindings(aFindings) {
    for (const auto& lEntry : fs::directory_iterator(aDirectory)) {
      const fs::path& lPath = lEntry.path();
      if (lPath.extension() != ".json" || lPath.filename().string().starts_with("_")) continue;
      std::optional<json> lRecords = ReadJson(lPath, aFindings);
      if (!lRecords) continue;
      if (!lRecords->is_array()) {
        aFindings.push_back({true, lPath.filename().string(), "not an array of records"});
        continue;
      }
      const std::string lClass = LowerCase(lPath.stem().string());
      fFiles[lClass] = lPath.filename().string();
      fClasses[lClass] = std::move(*lRecords);
    }
    for (const auto& [lClass, lRecords] : fClasses)
      for (const json& lRecord : lRecords)
        fIds.emplace(LowerCase(TextMember(lRecord, "id")), std::make_pair(lClass, &lRecord));
  }

  const json& Records(const std::string& aClass) const {
    // Static because the method returns a reference, which must stay valid when the class has no
    // file. Callers then simply loop over nothing.
    static const json kNone = json::array();
    const auto lFound = fClasses.find(LowerCase(aClass));
    return lFound == fClasses.end() ? kNone : lFound->second;
  }
  std::string File(const std::string& aClass) const {
    const auto lFound = fFiles.find(LowerCase(aClass));
    // A class without a file still gets a plausible name for the findings.
    return lFound == fFiles.end() ? aClass + ".json" : lFound->second;
  }
  std::set<std::string> Codes(const std::string& aClass) const {
    std::set<std::string> lCodes;
    // A record without a code adds an empty text, which does no harm: empty codes are skipped
    // before any lookup.
    for (const json& lRecord : Records(aClass)) lCodes.insert(TextMember(lRecord, "code"));
    return lCodes;
  }

  // The record a relation member names, when it is one of aClass; a finding otherwise. Null and absent
  // relations give null when aOptional.
  const json* Follow(const std::string& aWhere, const json& aRecord, const std::string& aMember,
                     const std::string& aClass, bool aOptional, const std::string& aConsequence = {}) {
    const json* lValue = Member(aRecord, aMember);
    if (!lValue || lValue->is_null()) {
      if (!aOptional) fFindings.push_back({true, aWhere, aMember + " is missing"});
      return nullptr;
    }
    const std::string lId = lValue->is_string() ? lValue->get<std::string>() : lValue->dump();
    const auto lFound = fIds.find(LowerCase(lId));
    if (lFound == fIds.end() || lFound->second.first != LowerCase(aClass)) {
      fFindings.push_back({true, aWhere, aMember + ": '" + lId + "' is no " + aClass + " record" + aConsequence});
      return nullptr;
    }
    return lFound->second.second;
  }

 private:
  Findings& fFindings;
  std::map<std::string, json> fClasses;                             // lower-cased class -> its records
  std::map<std::string, std::string> fFiles;                        // lower-cased class -> file name
  std::map<std::string, std::pair<std::string, const json*>> fIds;  // lower-cased id -> class, record
};

// Falls back on the id when the record has no code, so a finding can still be traced to its
// record.
std::string Named(const std::string& aFile, const char* aKind, const json& aRecord) {
  const std::string lCode = TextMember(aRecord, "code");
  return aFile + ": " + aKind + " " + (lCode.empty() ? "(id " + TextMember(aRecord, "id") + ")" : lCode);
}

// A cluster record of filter type 2 is a filter the platform evaluates; any other lists its members.
bool IsFilterCluster(const json& aCluster) { return TextMember(aCluster, "filtertype") == "2"; }

// The ids of the records a list cluster's object list names as children of aClusterId.
std::set<std::string> ChildIds(const Dataset& aData, const std::string& aListClass, const std::string& aClusterId) {
  std::set<std::string> lChildren;
  for (const json& lEntry : aData.Records(aListClass))
    if (SameText(TextMember(lEntry, "parentid"), aClusterId))
      lChildren.insert(LowerCase(TextMember(lEntry, "childid")));
  return lChildren;
}

void ReadStoreClusters(const Dataset& aData, CatalogueContent& aContent) {
  for (const json& lCluster : aData.Records("kStore_C")) {
    const std::string lCode = TextMember(lCluster, "code");
    if (IsFilterCluster(lCluster)) {
      aContent.fStoreClustersOfEveryStore.insert(lCode);
      continue;
    }
    const std::set<std::string> lChildren = ChildIds(aData, "kStore_C_ObjectList_L", TextMember(lCluster, "id"));
    for (const json& lStore : aData.Records("kStore"))
      if (lChildren.contains(LowerCase(TextMember(lStore, "id"))))
        aContent.fStoreClustersOfStore[TextMember(lStore, "code")].insert(lCode);
  }
  for (const json& lStore : aData.Records("kStore")) aContent.fStoreClustersOfStore[TextMember(lStore, "code")];
  aContent.fStoresFile = aData.File("kStore");
}

void CheckProductClustersList(const Dataset& aData, Findings& aFindings) {
  for (const json& lCluster : aData.Records("kProduct_C")) {
    if (IsFilterCluster(lCluster) || !ChildIds(aData, "kProduct_C_ObjectList_L", TextMember(lCluster, "id")).empty())
      continue;
    aFindings.push_back({false, Named(aData.File("kProduct_C"), "product cluster", lCluster),
                         "lists no product; no line is ever in it"});
  }
}

// The simulator's price list (_prices.json) stands for the platform's: a price group none of its prices
// names gives every ApplyPriceList benefit on it nothing.
void CheckPriceGroupsHavePrices(const fs::path& aDirectory, const Dataset& aData, Findings& aFindings) {
  const fs::path lPricesFile = aDirectory / "_prices.json";
  if (!fs::exists(lPricesFile)) return;
  const std::optional<json> lPrices = ReadJson(lPricesFile, aFindings);
  if (!lPrices || !lPrices->is_array()) return;
  std::set<std::string> lPriced;
  for (const json& lPrice : *lPrices) lPriced.insert(LowerCase(TextMember(lPrice, "pricegroup")));
  for (const json& lGroup : aData.Records("kSalesPriceGroup")) {
    if (lPriced.contains(LowerCase(TextMember(lGroup, "code")))) continue;
    aFindings.push_back({false, Named(aData.File("kSalesPriceGroup"), "price group", lGroup),
                         "no product has a price in it (_prices.json); a price-list promotion on it gives nothing"});
  }
}

CatalogueContent ReadDataset(const fs::path& aDirectory, Findings& aFindings) {
  Dataset lData(aDirectory, aFindings);
  CatalogueContent lContent;
  const auto lCode = [](const json* aRecord) { return aRecord ? TextMember(*aRecord, "code") : std::string(); };
  for (const json& lRecord : lData.Records("kPromoLink")) {
    CatalogueLink lLink;
    lLink.fWhere = lData.File("kPromoLink") + ": link " + TextMember(lRecord, "id");
    lLink.fCampaign = lCode(lData.Follow(lLink.fWhere, lRecord, "campaign", "kPromoCampaign", /*aOptional=*/false));
    // The link then reads with an empty definition code, whose cache file holds no definition.
    lLink.fDefinition =
        lCode(lData.Follow(lLink.fWhere, lRecord, "definition", "kPromoDefinition", /*aOptional=*/false,
                           "; the load keeps an empty kPromoDefinition-.json, and OPEN from those cache files fails"));
    lLink.fChannel = lCode(lData.Follow(lLink.fWhere, lRecord, "saleschannel", "kSalesChannel", /*aOptional=*/true));
    lLink.fStoreCluster = lCode(lData.Follow(lLink.fWhere, lRecord, "storecluster", "kStore_C", /*aOptional=*/false));
    lContent.fLinks.push_back(std::move(lLink));
  }
  for (const json& lRecord : lData.Records("kPromoCampaign"))
    lContent.fCampaigns.push_back({Named(lData.File("kPromoCampaign"), "campaign", lRecord), lRecord});
  for (const json& lRecord : lData.Records("kPromoDefinition"))
    lContent.fDefinitions.push_back({Named(lData.File("kPromoDefinition"), "definition", lRecord), lRecord});
  for (const json& lRecord : lData.Records("kPromoCampaign_DateRanges")) {
    const std::string lWhere = lData.File("kPromoCampaign_DateRanges") + ": date range " + TextMember(lRecord, "id");
    const json* lCampaign = lData.Follow(lWhere, lRecord, "ParentId", "kPromoCampaign", /*aOptional=*/false);
    const json* lRange = Member(lRecord, "DateRange");
    if (!lRange) continue;
    if (lCampaign)
      lContent.fEndDatesOfCampaign[TextMember(*lCampaign, "code")].push_back(TextMember(*lRange, "EndDate"));
    lContent.fDateRanges.push_back({lWhere, json{{"daterange_startdate", TextMember(*lRange, "StartDate")},
                                                 {"daterange_enddate", TextMember(*lRange, "EndDate")}}});
  }
  for (const json& lRecord : lData.Records("kStore_OfficialPrices")) {
    const std::string lWhere = lData.File("kStore_OfficialPrices") + ": " + TextMember(lRecord, "id");
    lData.Follow(lWhere, lRecord, "ParentId", "kStore", /*aOptional=*/false);
    lData.Follow(lWhere, lRecord, "PriceGroup", "kSalesPriceGroup", /*aOptional=*/false);
  }
  ReadStoreClusters(lData, lContent);
  CheckProductClustersList(lData, aFindings);
  CheckPriceGroupsHavePrices(aDirectory, lData, aFindings);
  lContent.fCodes[FieldReference::Campaign] = lData.Codes("kPromoCampaign");
  lContent.fCodes[FieldReference::Definition] = lData.Codes("kPromoDefinition");
  lContent.fCodes[FieldReference::StoreCluster] = lData.Codes("kStore_C");
  lContent.fCodes[FieldReference::ProductCluster] = lData.Codes("kProduct_C");
  lContent.fCodes[FieldReference::CustomerCluster] = lData.Codes("kCustomer_C");
  lContent.fCodes[FieldReference::LoyaltyCustomerCluster] = lData.Codes("kLoyaltyCustomer_C");
  lContent.fCodes[FieldReference::PriceGroup] = lData.Codes("kSalesPriceGroup");
  lContent.fCodes[FieldReference::SalesChannel] = lData.Codes("kSalesChannel");
  return lContent;
}

// --- cache directory: the link file, one file per record fetched, codes in the file names ---

// The code part of the files named aPrefix + code + aSuffix (codes as SanitizeFileName left them).
std::set<std::string> CodesOfFiles(const fs::path& aDirectory, const std::string& aPrefix, const std::string& aSuffix) {
  std::set<std::string> lCodes;
  for (const auto& lEntry : fs::directory_iterator(aDirectory)) {
    const std::string lName = lEntry.path().filename().string();
    // Strictly longer than prefix and suffix together, so a file with no code between them is left
    // out. The "-Translatable.json" files share the prefix and would otherwise add false codes
    // such as "X-Translatable".
    if (lName.size() > aPrefix.size() + aSuffix.size() && lName.starts_with(aPrefix) && lName.ends_with(aSuffix) &&
        !lName.ends_with("-Translatable.json"))
      lCodes.insert(lName.substr(aPrefix.size(), lName.size() - aPrefix.size() - aSuffix.size()));
  }
  return lCodes;
}

CatalogueContent ReadCache(const fs::path& aDirectory, Findings& aFindings) {
  CatalogueContent lContent;
  lContent.fIsCache = true;
  lContent.fStoresFile = "kStore-*.txt";
  const std::optional<json> lLinks = ReadJson(aDirectory / "kPromoLink.json", aFindings);
  const json* lData = lLinks ? Member(*lLinks, "data") : nullptr;
  if (lLinks && (!lData || !lData->is_array()))
    aFindings.push_back({true, "kPromoLink.json", "no \"data\" array of links"});
  if (lData && lData->is_array()) {
    for (const json& lRecord : *lData) {
      CatalogueLink lLink{"kPromoLink.json: link " + std::to_string(lContent.fLinks.size() + 1),
                          TextMember(lRecord, "promocampaign"), TextMember(lRecord, "promodefinition"),
                          TextMember(lRecord, "channel"), TextMember(lRecord, "storecluster")};
      const fs::path lStores = aDirectory / ("kStore-" + SanitizeFileName(lLink.fStoreCluster) + ".txt");
      lLink.fServesStores = !fs::exists(lStores) || !ReadFile(lStores).empty();
      if (fs::exists(lStores))
        for (const std::string& lStore : SplitDelimited(ReadFile(lStores)))
          if (!lStore.empty()) lContent.fStoreClustersOfStore[lStore].insert(lLink.fStoreCluster);
      lContent.fLinks.push_back(std::move(lLink));
    }
  }
  for (const std::string& lCode : CodesOfFiles(aDirectory, "kPromoCampaign-", ".json")) {
    const std::string lFile = "kPromoCampaign-" + lCode + ".json";
    if (std::optional<json> lRecord = ReadJson(aDirectory / lFile, aFindings))
      lContent.fCampaigns.push_back({lFile + ": campaign " + lCode, std::move(*lRecord)});
  }
  for (const std::string& lCode : CodesOfFiles(aDirectory, "kPromoDefinition-", ".json")) {
    const std::string lFile = "kPromoDefinition-" + lCode + ".json";
    const std::optional<json> lAnswer = ReadJson(aDirectory / lFile, aFindings);
    if (!lAnswer) continue;
    if (!lAnswer->is_array() || lAnswer->empty())
      aFindings.push_back({true, lFile, "holds no definition"});
    else
      lContent.fDefinitions.push_back({lFile + ": definition " + lCode, lAnswer->front()});
  }
  CheckCacheClusterFiles(aDirectory, aFindings);
  lContent.fCodes[FieldReference::Campaign] = CodesOfFiles(aDirectory, "kPromoCampaign-", ".json");
  lContent.fCodes[FieldReference::Definition] = CodesOfFiles(aDirectory, "kPromoDefinition-", ".json");
  lContent.fCodes[FieldReference::StoreCluster] = CodesOfFiles(aDirectory, "kStore-", ".txt");
  lContent.fCodes[FieldReference::ProductCluster] = CodesOfFiles(aDirectory, "kProduct-", ".json");
  lContent.fCodes[FieldReference::CustomerCluster] = CodesOfFiles(aDirectory, "kCustomer_C-", ".json");
  lContent.fCodes[FieldReference::LoyaltyCustomerCluster] = CodesOfFiles(aDirectory, "kLoyaltyCustomer_C-", ".json");
  return lContent;
}

}  // namespace

CatalogueContent ReadCatalogueContent(const fs::path& aDirectory, Findings& aFindings) {
  const fs::path lLinks = aDirectory / "kPromoLink.json";
  if (!fs::is_directory(aDirectory) || !fs::exists(lLinks))
    throw std::runtime_error(aDirectory.string() + ": no kPromoLink.json; not a dataset or cache directory");
  // The dataset's link file is an array of records; the cache's is an object holding "data".
  const std::string lText = ReadFile(lLinks);
  const size_t lFirst = lText.find_first_not_of(" \t\r\n\xEF\xBB\xBF");
  if (lFirst != std::string::npos && lText[lFirst] == '[') return ReadDataset(aDirectory, aFindings);
  return ReadCache(aDirectory, aFindings);
}

}  // namespace promoe::check
