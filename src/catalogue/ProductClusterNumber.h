#pragma once

#include <cstdint>
#include <limits>

namespace promoe {

// A product cluster's place in the engine's product-cluster index, which triggers and benefits carry
// so that no evaluation looks a cluster up by its code.
using ProductClusterNumber = uint32_t;
// No loaded cluster has that code (an empty code included), or the catalogue was not indexed yet.
inline constexpr ProductClusterNumber kNoProductCluster = std::numeric_limits<ProductClusterNumber>::max();

}  // namespace promoe
