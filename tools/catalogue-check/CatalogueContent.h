#pragma once

#include <filesystem>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "Finding.h"
#include "catalogue/CatalogueSchema.h"

namespace promoe::check {

// A catalogue on disk, in either of its two forms, as the records the loader reads:
// - a simulator dataset directory: one JSON array of records per platform class (kPromoLink.json,
//   kPromoCampaign.json, kPromoDefinition.json, the cluster classes, ...), relations by record id;
// - a cache directory (PEFilesCache): the link file and one file per campaign, definition and cluster
//   the library fetched while it loaded.

struct ReadAheadRecord {
  std::string fWhere;  // "kPromoDefinition.json: definition OIL-3FOR2"
  nlohmann::json fRecord;
};

struct CatalogueLink {
  std::string fWhere;
  std::string fCampaign;
  std::string fDefinition;
  std::string fChannel;
  std::string fStoreCluster;
  bool fServesStores =
      true;  // false: a cache form's store cluster lists no served store, so the loader fetched nothing more
};

struct CatalogueContent {
  bool fIsCache = false;
  std::vector<CatalogueLink> fLinks;
  std::vector<ReadAheadRecord> fCampaigns;
  std::vector<ReadAheadRecord> fDefinitions;
  // The codes that exist, per kind of reference; a kind the form cannot tell is absent and not checked.
  std::map<FieldReference, std::set<std::string>> fCodes;
  // Date ranges kept outside the campaign records (the dataset's kPromoCampaign_DateRanges).
  std::vector<ReadAheadRecord> fDateRanges;
  // Campaign code -> the end dates of those ranges, which the platform's load judges ended campaigns by.
  std::map<std::string, std::vector<std::string>> fEndDatesOfCampaign;
  // Store code -> the store clusters that list it. A store cluster of fStoreClustersOfEveryStore (a filter
  // cluster, which only the platform evaluates) is taken to serve every store.
  std::map<std::string, std::set<std::string>> fStoreClustersOfStore;
  std::set<std::string> fStoreClustersOfEveryStore;
  std::string fStoresFile;  // where the stores are named: "kStore.json", or the cache's "kStore-*.txt"
};

// Reads the directory; what cannot be read at all (a file that is not JSON, a relation to no record)
// goes to aFindings. Throws std::runtime_error when the directory is neither form.
CatalogueContent ReadCatalogueContent(const std::filesystem::path& aDirectory, Findings& aFindings);

}  // namespace promoe::check
