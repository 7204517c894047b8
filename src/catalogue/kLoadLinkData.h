#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "catalogue/kLoadLinkDataDTO.h"

namespace promoe {

// The link records of a load, in load order, and their cache-file form kPromoLink.json:
// {"data":[{"promocampaign":..,"promodefinition":..,"channel":..,"storecluster":..}]} on one line.
class kLoadLinkData {
 public:
  void AddData(std::string aPromoCampaign, std::string aPromoDefinition, std::string aChannel,
               std::string aStoreCluster);
  const std::vector<kLoadLinkDataDTO>& Data() const { return fData; }
  void SetData(std::vector<kLoadLinkDataDTO> aData) { fData = std::move(aData); }
  // Drops every record equal in its four codes to an earlier one, keeping the first in its place:
  // a link listed twice offers the definition once. Answers how many were dropped.
  size_t MergeDuplicates();

  // The file text. Values are JSON-escaped, so a code holding a quote or a backslash reads back the
  // same; an empty list gives {"data":[]}.
  std::string ToString() const;
  // Replaces the list with the records of a text that begins with "{" and has a "data" member
  // (missing members read as empty); any other text leaves the list as it is. Files of older versions,
  // written without escaping, read the same as long as their codes hold no quote, backslash or
  // control character. Throws std::runtime_error on malformed JSON. True when the text is a list of
  // links: an object whose "data" is an array of objects; anything else is no link file.
  bool LoadFromString(std::string_view aText);

 private:
  std::vector<kLoadLinkDataDTO> fData;
};

}  // namespace promoe
