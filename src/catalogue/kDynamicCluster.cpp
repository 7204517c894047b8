/*
 * Converts a cluster to and from its one-line cache form. Both directions take the type names from
 * EnumName, so what ToString writes the constructor recognises; the cluster code is not carried
 * and must be set separately.
 */
#include "catalogue/kDynamicCluster.h"

#include <nlohmann/json.hpp>

#include "platform/tZR_Json.h"

namespace promoe {

namespace {

// The replace handler keeps dump from throwing on bytes that are not UTF-8.
std::string Quoted(std::string_view aText) {
  return nlohmann::json(std::string(aText)).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

}  // namespace

kDynamicCluster::kDynamicCluster(std::string_view ajSON) {
  if (ajSON.empty() || ajSON.front() != '{') return;
  JsonReader lJson;
  lJson.Load(ajSON);
  fId = lJson.GetString(nullptr, "id");
  fFilter = lJson.GetString(nullptr, "filter");
  const std::string lClusterType = lJson.GetString(nullptr, "clustertype");
  const std::string lFilterType = lJson.GetString(nullptr, "filtertype");
  // An unknown or missing type name gives ct_Customer here and cft_filter below, the opposite of
  // the member defaults, which stay only when the text is not read at all.
  fClusterType = lClusterType == EnumName(tkClusterType::ct_LoyaltyCustomer) ? tkClusterType::ct_LoyaltyCustomer
                                                                             : tkClusterType::ct_Customer;
  fFilterType = lFilterType == EnumName(tkClusterFilterType::cft_list) ? tkClusterFilterType::cft_list
                                                                       : tkClusterFilterType::cft_filter;
}

std::string kDynamicCluster::ToString() const {
  return "{\"id\":" + Quoted(fId) + ",\"clustertype\":" + Quoted(EnumName(fClusterType)) +
         ",\"filtertype\":" + Quoted(EnumName(fFilterType)) + ",\"filter\":" + Quoted(fFilter) + "}";
}

const char* MemberClass(tkClusterType aType) {
  return aType == tkClusterType::ct_LoyaltyCustomer ? "kLoyaltyCustomer" : "kCustomer";
}

}  // namespace promoe
