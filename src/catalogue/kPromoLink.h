#pragma once

#include <string>
#include <vector>

namespace promoe {

class kPromoCampaign;
class kPromoDefinition;

// Offers a definition through a campaign on a sales channel in a set of stores. Borrows all three:
// the campaign and definition from the catalogue's dictionaries, the store list from the store
// clusters, which outlive the links.
struct kPromoLink {
  const kPromoCampaign* fCampaign = nullptr;
  const kPromoDefinition* fDefinition = nullptr;
  std::string fChannel;  // empty = any channel
  const std::vector<std::string>* fStores = nullptr;
};

}  // namespace promoe
