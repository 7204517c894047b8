/*
 * Holds the link records of a load, drops repeats and converts the list to and from its JSON file
 * text. Loading appends through AddData just as a load does, and does not merge, so repeated links
 * in a file stay until MergeDuplicates is called.
 */
#include "catalogue/kLoadLinkData.h"

#include <nlohmann/json.hpp>
#include <set>
#include <stdexcept>
#include <tuple>

#include "platform/tZR_Json.h"

namespace promoe {

namespace {

// A JSON string literal; bytes that are not UTF-8 become U+FFFD rather than ending the write.
std::string Quoted(const std::string& aValue) {
  return nlohmann::json(aValue).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

}  // namespace

void kLoadLinkData::AddData(std::string aPromoCampaign, std::string aPromoDefinition, std::string aChannel,
                            std::string aStoreCluster) {
  fData.push_back(
      {std::move(aPromoCampaign), std::move(aPromoDefinition), std::move(aChannel), std::move(aStoreCluster)});
}

size_t kLoadLinkData::MergeDuplicates() {
  // Holds views, not copies, so the viewed records must stay in place while the set is in use.
  std::set<std::tuple<std::string_view, std::string_view, std::string_view, std::string_view>> lSeen;
  std::vector<kLoadLinkDataDTO> lKept;
  lKept.reserve(fData.size());  // never reallocated: the set views the codes of its records
  for (kLoadLinkDataDTO& lLink : fData) {
    // The record moves to its final place before the test, so that the views point at lasting
    // storage. When the set refuses a repeat it keeps no view of it, and pop_back can remove it.
    // Links A, B, A leave A, B and a count of 1.
    const kLoadLinkDataDTO& lKeptLink = lKept.emplace_back(std::move(lLink));
    if (!lSeen
             .emplace(lKeptLink.fPromoCampaign, lKeptLink.fPromoDefinition, lKeptLink.fChannel, lKeptLink.fStoreCluster)
             .second)
      lKept.pop_back();
  }
  // Taken before the assignment below, which replaces fData; moving the records out left its size
  // unchanged.
  const size_t lDropped = fData.size() - lKept.size();
  fData = std::move(lKept);
  return lDropped;
}

std::string kLoadLinkData::ToString() const {
  std::string lText = "{\"data\":[";
  for (size_t i = 0; i < fData.size(); ++i) {
    const kLoadLinkDataDTO& lLink = fData[i];
    if (i > 0) lText += ',';
    lText += "{\"promocampaign\":" + Quoted(lLink.fPromoCampaign) +
             ",\"promodefinition\":" + Quoted(lLink.fPromoDefinition) + ",\"channel\":" + Quoted(lLink.fChannel) +
             ",\"storecluster\":" + Quoted(lLink.fStoreCluster) + "}";
  }
  return lText + "]}";
}

bool kLoadLinkData::LoadFromString(std::string_view aText) {
  if (!aText.starts_with('{')) return false;
  JsonReader lJson;
  lJson.Load(aText);
  if (!lJson.JSON()) throw std::runtime_error("kPromoLink: the text is not valid JSON");
  if (!lJson.ObjectExists(nullptr, "data")) return false;
  // Texts refused above leave the old list alone; from here on it is gone, even when "data" proves
  // not to be an array.
  fData.clear();
  const JsonReader::Value* lArray = lJson.GetArray(nullptr, "data");
  if (!lArray) return false;
  bool lAllLinks = true;
  for (const JsonReader::Value& lLink : *lArray) {
    // An element that is no object doesn't stop the loop: its record is still added, but the
    // result stays false from then on.
    lAllLinks = lAllLinks && lLink.is_object();
    std::string lChannel = lJson.GetString(&lLink, "channel");
    std::string lStoreCluster = lJson.GetString(&lLink, "storecluster");
    std::string lDefinition = lJson.GetString(&lLink, "promodefinition");
    AddData(lJson.GetString(&lLink, "promocampaign"), std::move(lDefinition), std::move(lChannel),
            std::move(lStoreCluster));
  }
  return lAllLinks;
}

}  // namespace promoe
