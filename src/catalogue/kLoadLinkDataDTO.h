#pragma once

#include <string>

namespace promoe {

// One link record: a definition offered through a campaign on a sales channel in a store cluster.
struct kLoadLinkDataDTO {
  std::string fPromoCampaign;
  std::string fPromoDefinition;
  std::string fChannel;
  std::string fStoreCluster;
};

}  // namespace promoe
