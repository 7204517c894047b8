#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace promoe::bench {

// A store of the synthetic chain and how many candidate promotions it sees: the first
// fCandidates definitions of the catalogue are offered in it.
struct SyntheticStore {
  std::string fCode;
  int fCandidates = 0;
};

// How the catalogue's products fall into product clusters: product i belongs to cluster
// i mod fProductClusters and, with fClustersPerProduct above 1, to as many others spread evenly
// around the clusters. Definition i's product trigger names cluster i mod fProductClusters.
struct SyntheticShape {
  int fProducts = 40;
  int fProductClusters = 8;
  int fClustersPerProduct = 1;
};
// The catalogue of the table of the targets, and the heavy workload's: more clusters than a basket's
// lines, each line in several of them, as in a chain whose assortment is grouped many ways.
inline constexpr SyntheticShape kTableShape{};
inline constexpr SyntheticShape kHeavyShape{180, 90, 3};

// The tender and coupon type that the catalogue's triggers name, so that the synthetic basket can
// hit them.
inline constexpr const char* kSyntheticTender = "CARD";
inline constexpr const char* kSyntheticCouponType = "CPN-BENCH";
// The code of product aIndex (taken modulo the shape's products).
std::string SyntheticProductCode(int aIndex, const SyntheticShape& aShape = kTableShape);
// The code of the synthetic store that sees aCandidates promotions ("S050" for 50).
std::string SyntheticStoreCode(int aCandidates);

// Writes a platform-sim dataset: as many definitions as the largest store needs, each linked to the
// stores that see it, cycling through the trigger types (product quantity, product amount, payment,
// coupon) and the benefit types that need no platform call during an evaluation, over 25 priority
// levels so that many candidates share a level. Every campaign runs from 2000 to 2099.
void WriteSyntheticCatalogue(const std::filesystem::path& aDirectory, const std::vector<SyntheticStore>& aStores,
                             const SyntheticShape& aShape = kTableShape);

}  // namespace promoe::bench
