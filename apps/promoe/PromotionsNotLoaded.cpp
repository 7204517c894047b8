/*
 * Finds the promotions that the cache files link to a store but the loaded catalogue lacks, and
 * says why each is absent. PromotionsNotLoaded picks the links that concern the store, and Explain
 * then checks the definition file, its enabled value and the campaign file in that order, the
 * first obstacle giving the reason. It reads the files as they are now, so the answer fits the
 * loaded catalogue only while they are the ones it was loaded from.
 */
#include "PromotionsNotLoaded.h"

#include <algorithm>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>

#include "base/DelimitedText.h"
#include "base/TextUtils.h"
#include "catalogue/PromoRecordReader.h"
#include "catalogue/kLoadLinkData.h"
#include "catalogue/kPromoCampaign.h"
#include "catalogue/kPromoDefinition.h"

namespace promoe {

namespace {

namespace fs = std::filesystem;

// No value means the file could not be opened; an empty file gives empty text. Callers treat both
// alike.
std::optional<std::string> FileText(const fs::path& aPath) {
  std::ifstream lFile(aPath, std::ios::binary);
  if (!lFile) return std::nullopt;
  std::ostringstream lText;
  lText << lFile.rdbuf();
  return lText.str();
}

// The enabled text of a definition record, as written; empty when there is none.
std::string EnabledText(const std::string& aRecord) {
  // With the last argument false, bad JSON gives a discarded value instead of an exception. That
  // is not an array, so it ends in the empty result below.
  const nlohmann::json lRecords = nlohmann::json::parse(aRecord, nullptr, false);
  if (!lRecords.is_array() || lRecords.empty() || !lRecords[0].is_object()) return {};
  const auto lEnabled = lRecords[0].find("enabled");
  return lEnabled != lRecords[0].end() && lEnabled->is_string() ? lEnabled->get<std::string>() : std::string();
}

// Why the definition of aCode was not loaded, and its priority when it could be read.
void Explain(const fs::path& aDirectory, const std::string& aCode, const std::string& aCampaign, bool aLoadTestPromo,
             PromoOutcome& aOutcome) {
  const std::string lFile = "kPromoDefinition-" + SanitizeFileName(aCode) + ".json";
  const std::optional<std::string> lText = FileText(aDirectory / lFile);
  // Returns nothing, so "return lSet(...)" both records the reason and leaves Explain.
  const auto lSet = [&](const char* aRule, const std::string& aReason) {
    aOutcome.fRule = aRule;
    aOutcome.fReason = "not loaded: " + aReason;
  };
  if (!lText || lText->empty()) return lSet("missing", "the cache files hold no " + lFile);
  std::unique_ptr<kPromoDefinition> lDefinition;
  try {
    // The benefit callback does nothing, as only the priority and the enabled state are used here.
    // A record that the reader refuses arrives as an exception, one without a definition as a null
    // pointer.
    lDefinition = ReadPromoDefinition(*lText, aLoadTestPromo, [](kPromoBenefit&) {});
  } catch (const std::exception& e) {
    return lSet("unreadable", lFile + " cannot be read: " + e.what());
  }
  if (!lDefinition) return lSet("missing", "the platform has no definition " + aCode + " (" + lFile + " holds none)");
  // Set before the remaining checks, so disabled promotions keep their priority too. The earlier
  // exits leave it at 0.
  aOutcome.fPriority = lDefinition->fPriority;
  // fEnabled only says yes or no. Telling a test definition from a disabled one takes the text as
  // written in the record.
  if (!lDefinition->fEnabled) {
    const std::string lEnabled = EnabledText(*lText);
    if (SameText(lEnabled, "test"))
      return lSet("test", "a test definition (\"enabled\": \"" + lEnabled + "\"), and LoadTestPromo is 0");
    if (SameText(lEnabled, "no")) return lSet("disabled", "disabled (\"enabled\": \"" + lEnabled + "\")");
    return lSet("disabled", "\"enabled\": \"" + lEnabled + "\" is none of Yes, No, Test, so it reads as disabled");
  }
  const std::string lCampaignFile = "kPromoCampaign-" + SanitizeFileName(aCampaign) + ".json";
  const std::optional<std::string> lCampaign = FileText(aDirectory / lCampaignFile);
  if (!lCampaign || lCampaign->empty())
    return lSet("missing", "the cache files hold no " + lCampaignFile + " for its campaign");
  // The campaign itself is not used; what counts is whether reading it throws.
  try {
    ReadPromoCampaign(*lCampaign);
  } catch (const std::exception& e) {
    return lSet("unreadable", "its campaign's " + lCampaignFile + " cannot be read: " + e.what());
  }
  // Both files could be read and the definition is enabled, so the files do not show the cause.
  lSet("missing", "the load left it out; the instance log says why");
}

}  // namespace

std::vector<PromoOutcome> PromotionsNotLoaded(const fs::path& aCacheDirectory, const std::string& aStore,
                                              const std::set<std::string>& aLoaded, bool aLoadTestPromo) {
  std::vector<PromoOutcome> lNotLoaded;
  const std::optional<std::string> lLinksText = FileText(aCacheDirectory / "kPromoLink.json");
  kLoadLinkData lLinks;
  // Without a usable link file the result is empty, just as when nothing is missing.
  if (!lLinksText || !lLinks.LoadFromString(*lLinksText)) return lNotLoaded;
  for (const kLoadLinkDataDTO& lLink : lLinks.Data()) {
    // Compares the promotion code alone: one that is loaded is skipped for all its links, whatever
    // their campaign.
    if (aLoaded.contains(lLink.fPromoDefinition)) continue;
    // A cluster without a store file gives an empty list, so its links are passed over.
    const std::optional<std::string> lStores =
        FileText(aCacheDirectory / ("kStore-" + SanitizeFileName(lLink.fStoreCluster) + ".txt"));
    const std::vector<std::string> lStoreList = lStores ? SplitDelimited(*lStores) : std::vector<std::string>();
    if (std::find(lStoreList.begin(), lStoreList.end(), aStore) == lStoreList.end()) continue;
    // One promotion and campaign may be linked through several clusters that hold the store. P1
    // with C1 in two clusters is told once, while P1 with C2 gets its own outcome.
    const bool lTold = std::any_of(lNotLoaded.begin(), lNotLoaded.end(), [&](const PromoOutcome& aOutcome) {
      return aOutcome.fPromotion == lLink.fPromoDefinition && aOutcome.fCampaign == lLink.fPromoCampaign;
    });
    if (lTold) continue;
    PromoOutcome lOutcome;
    lOutcome.fPromotion = lLink.fPromoDefinition;
    lOutcome.fCampaign = lLink.fPromoCampaign;
    lOutcome.fOutcome = "not-loaded";
    Explain(aCacheDirectory, lLink.fPromoDefinition, lLink.fPromoCampaign, aLoadTestPromo, lOutcome);
    lNotLoaded.push_back(std::move(lOutcome));
  }
  // A stable sort keeps the order of the links among equal priorities. Definitions that could not
  // be read sort as priority 0.
  std::stable_sort(lNotLoaded.begin(), lNotLoaded.end(),
                   [](const PromoOutcome& a, const PromoOutcome& b) { return a.fPriority > b.fPriority; });
  return lNotLoaded;
}

}  // namespace promoe
