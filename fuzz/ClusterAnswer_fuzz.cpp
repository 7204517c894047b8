// Answers of the cluster views during a load: a product, a store and a customer cluster, each asked of
// the platform with the parts of the input as its answers and written to its cache file.
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>

#include "FuzzLoader.h"
#include "catalogue/kDynamicCluster.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* aData, size_t aSize) {
  using namespace promoe;
  FuzzLoader lFuzz(std::string_view(reinterpret_cast<const char*>(aData), aSize));
  kPromoLoader& lLoader = lFuzz.Loader();
  // Platform answers that cannot be read are failures of the fetch, logged, never thrown.
  lLoader.GetProductCluster("FRUIT");
  lLoader.GetStoreCluster({{"S001", "S001"}, {"S002", "S002"}}, "ALL-STORES");
  if (const auto lCluster = lLoader.GetDynamicCluster(tkClusterType::ct_LoyaltyCustomer, "GOLD")) {
    bool lMorbelinDown = false;
    lLoader.IsInDynamicCluster(*lCluster, "LC-0001234", "S001", lMorbelinDown);
  }
  return 0;
}
