#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace promoe::bench {

// A store of the synthetic chain and how many candidate promotions it sees: the first
// fCandidates definitions of the catalogue are offered in it.
struct tSyntheticStore {
  std::string fCode;
  int fCandidates = 0;
};

// The product codes, clusters and tender codes that the catalogue's triggers name, so that the
// synthetic basket can hit them.
inline constexpr int kSyntheticProducts = 40;
inline constexpr int kSyntheticProductClusters = 8;
inline constexpr const char* kSyntheticTender = "CARD";
inline constexpr const char* kSyntheticCouponType = "CPN-BENCH";
std::string SyntheticProductCode(int aIndex);
// The code of the synthetic store that sees aCandidates promotions ("S050" for 50).
std::string SyntheticStoreCode(int aCandidates);

// Writes a platform-sim dataset: as many definitions as the largest store needs, each linked to the
// stores that see it, cycling through the trigger types (product quantity, product amount, payment,
// coupon) and the benefit types that need no platform call during an evaluation, over 25 priority
// levels so that many candidates share a level. Every campaign runs from 2000 to 2099.
void WriteSyntheticCatalogue(const std::filesystem::path& aDirectory, const std::vector<tSyntheticStore>& aStores);

}  // namespace promoe::bench
