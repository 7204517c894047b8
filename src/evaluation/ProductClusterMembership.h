#pragma once

#include <string>

namespace promoe {

class kProductClusters;

// Whether the loaded product cluster lists the code, without regard to case; false for a cluster
// that is not loaded (an empty code included).
bool IsProductInCluster(const kProductClusters& aProductClusters, const std::string& aProductCode,
                        const std::string& aClusterCode);

}  // namespace promoe
