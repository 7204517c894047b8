#pragma once

#include <string>
#include <string_view>

#include "catalogue/PromoEnums.h"

namespace promoe {

// A customer or loyalty-customer cluster whose membership is a stored list or a filter.
class kDynamicCluster {
 public:
  kDynamicCluster() = default;
  // Reads the cache-file form of ToString when the text begins with "{": "id", "filter",
  // "clustertype" (ct_LoyaltyCustomer when exactly "ct_LoyaltyCustomer", else ct_Customer) and
  // "filtertype" (cft_list when exactly "cft_list", else cft_filter). The code is not part of that
  // form. Any other text leaves every field empty.
  explicit kDynamicCluster(std::string_view ajSON);

  // One-line JSON {"id":..,"clustertype":..,"filtertype":..,"filter":..}, the cache-file form.
  // The texts are escaped, so a filter holding quotes or backslashes reads back the same.
  std::string ToString() const;

  std::string fId;  // the platform's id of the cluster record
  std::string fCode;
  tkClusterType fClusterType = tkClusterType::ct_LoyaltyCustomer;
  tkClusterFilterType fFilterType = tkClusterFilterType::cft_list;
  std::string fFilter;  // the filter text for cft_filter, empty otherwise
};

// Platform class of the members of a customer cluster.
const char* MemberClass(tkClusterType aType);

}  // namespace promoe
