#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "catalogue/kDynamicCluster.h"
#include "catalogue/kPromoCampaign.h"
#include "catalogue/kPromoLink.h"

namespace promoe {

// Containers of the catalogue, keyed by code. Values are held by pointer or node so that links and
// the engine's indexes can keep addresses of them for the life of the catalogue.

// campaign code -> campaign
class kPromoCampaignList : public std::map<std::string, std::unique_ptr<kPromoCampaign>, std::less<>> {};

class kPromoLinkList : public std::vector<kPromoLink> {};

// product-cluster code -> product codes, in the order loaded
class kProductClusters : public std::map<std::string, std::vector<std::string>, std::less<>> {};

// store-cluster code -> store codes, in the order loaded
class kStoreClusters : public std::map<std::string, std::vector<std::string>, std::less<>> {};

// customer-cluster code -> cluster
class kDynamicClusters : public std::map<std::string, std::unique_ptr<kDynamicCluster>, std::less<>> {};

}  // namespace promoe
