#pragma once

#include <functional>
#include <string>

#include "base/tZR_MessageType.h"

namespace promoe {

using tkMessageEvent = std::function<void(tZR_MessageType aEntryType, const std::string& aMessage)>;
using tkLoadLinkEvent = std::function<void(const std::string& aCampaign, const std::string& aPromoDefinition,
                                           const std::string& aSalesChannel, const std::string& aStoreCluster)>;

}  // namespace promoe
