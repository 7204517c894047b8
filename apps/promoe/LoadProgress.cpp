#include "LoadProgress.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <pugixml.hpp>
#include <set>

namespace promoe {

namespace {

namespace fs = std::filesystem;

// A load from the platform writes into a directory of its instance under this one until it is complete.
constexpr const char* kLoadDirectories = "PEFilesCacheTemp";
constexpr const char* kCacheDirectory = "PEFilesCache";

// The directory the load in progress writes into: the newest under kLoadDirectories; empty when none.
fs::path LoadDirectory() {
  fs::path lNewest;
  fs::file_time_type lNewestTime;
  std::error_code lError;
  for (fs::directory_iterator lEntry(kLoadDirectories, lError), lEnd; !lError && lEntry != lEnd;
       lEntry.increment(lError)) {
    const fs::file_time_type lTime = fs::last_write_time(lEntry->path(), lError);
    if (!lError && lEntry->is_directory() && (lNewest.empty() || lTime > lNewestTime)) {
      lNewest = lEntry->path();
      lNewestTime = lTime;
    }
  }
  return lNewest;
}

bool IsDefinitionFile(const std::string& aName) {
  return aName.starts_with("kPromoDefinition-") && aName.ends_with(".json") && !aName.ends_with("-Translatable.json");
}

bool IsClusterFile(const std::string& aName) {
  const bool lJsonCluster =
      aName.starts_with("kProduct-") || aName.starts_with("kCustomer_C-") || aName.starts_with("kLoyaltyCustomer_C-");
  return (lJsonCluster && aName.ends_with(".json")) || (aName.starts_with("kStore-") && aName.ends_with(".txt"));
}

size_t CountFiles(const fs::path& aDirectory, bool (*aWanted)(const std::string&)) {
  size_t lCount = 0;
  std::error_code lError;
  for (fs::directory_iterator lEntry(aDirectory, lError), lEnd; !lError && lEntry != lEnd; lEntry.increment(lError))
    if (aWanted(lEntry->path().filename().string())) ++lCount;
  return lCount;
}

// The distinct definitions the links of the load name; 0 while the link file is not there or not whole.
size_t LinkedDefinitions(const fs::path& aDirectory) {
  std::ifstream lFile(aDirectory / "kPromoLink.json", std::ios::binary);
  if (!lFile) return 0;
  const nlohmann::json lLinks = nlohmann::json::parse(std::istreambuf_iterator<char>(lFile), {}, nullptr, false);
  if (!lLinks.is_object() || !lLinks.contains("data") || !lLinks["data"].is_array()) return 0;
  std::set<std::string> lDefinitions;
  for (const nlohmann::json& lLink : lLinks["data"])
    if (lLink.is_object() && lLink.contains("promodefinition") && lLink["promodefinition"].is_string())
      lDefinitions.insert(lLink["promodefinition"].get<std::string>());
  return lDefinitions.size();
}

size_t CountChildren(pugi::xml_node aList) {
  size_t lCount = 0;
  for (pugi::xml_node lChild = aList.first_child(); lChild; lChild = lChild.next_sibling())
    lCount += lChild.type() == pugi::node_element;
  return lCount;
}

}  // namespace

LoadProgress::LoadProgress() : fThread([this] { Watch(); }) {}

LoadProgress::~LoadProgress() {
  fStopped = true;
  fThread.join();
}

// Short sleeps rather than a timed wait on a condition: a clock that tests move ahead (faketime) must not
// hold the end of OPEN up, and a tenth of a second is soon enough to stop after it.
void LoadProgress::Watch() {
  size_t lLinked = 0;
  auto lNextReport = fStart + std::chrono::seconds(1);
  while (!fStopped) {
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    if (fStopped || std::chrono::steady_clock::now() < lNextReport) continue;
    lNextReport += std::chrono::seconds(1);
    const fs::path lDirectory = LoadDirectory();
    if (lDirectory.empty()) continue;
    if (lLinked == 0) lLinked = LinkedDefinitions(lDirectory);
    const auto lSeconds =
        std::chrono::duration_cast<std::chrono::seconds>(std::chrono::steady_clock::now() - fStart).count();
    std::string lLine = "loading the catalogue: ";
    lLine += lLinked == 0 ? "the links"
                          : std::to_string(CountFiles(lDirectory, IsDefinitionFile)) + " of " +
                                std::to_string(lLinked) + " definitions";
    lLine += ", " + std::to_string(lSeconds) + " s\n";
    std::fputs(lLine.c_str(), stderr);
  }
}

std::string LoadSummaryLine(const std::string& aLoadedData, std::chrono::steady_clock::duration aElapsed) {
  pugi::xml_document lXml;
  lXml.load_buffer(aLoadedData.data(), aLoadedData.size());
  const pugi::xml_node lRoot = lXml.document_element();
  char lSeconds[32];
  std::snprintf(lSeconds, sizeof lSeconds, "%.1f", std::chrono::duration<double>(aElapsed).count());
  return "catalogue: " + std::to_string(CountChildren(lRoot.child("PromoDefinitionList"))) + " definitions, " +
         std::to_string(CountChildren(lRoot.child("CampaignList"))) + " campaigns, " +
         std::to_string(CountFiles(kCacheDirectory, IsClusterFile)) + " clusters, opened in " + lSeconds + " s";
}

}  // namespace promoe
