#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "catalogue/kPromoLoader.h"
#include "support/PlatformSimProcess.h"

namespace promoe {

// The platform simulator with the bearer token "tok", in environment "env1".
class PlatformSim : public test::PlatformSimChildProcess {
 public:
  static constexpr const char* kToken = "tok";
  static constexpr const char* kEnvironment = "env1";

  explicit PlatformSim(const std::filesystem::path& aDataDirectory) : PlatformSimChildProcess(aDataDirectory, kToken) {}
};

// Writes the files (name -> text) into aDirectory.
void WriteDataset(const std::filesystem::path& aDirectory, const std::map<std::string, std::string>& aFiles);

// A small chain: campaign C1 (running, translated) and C2 (ended); definitions D1 (loyalty cluster
// GOLD, customer cluster VIP, product clusters PC1 and PC2, a translated benefit), D2 ("test") and D3;
// stores S1 (Italian, official price list PG1), S2 and S3 in the list cluster ALL; product list
// clusters PC1 (abc, B2, Zed) and PC2 (P1); loyalty clusters GOLD (filter on tier), FRIENDS (list)
// and EVERYONE (always true); customer cluster VIP (list); price P1 in PG1 1.5; uses of D1 this month
// in S1 (u-1, loyalty customer 0001) and S2 (u-2), and one in 2020 (u-3); rule R1; raffle contest SPRING.
std::map<std::string, std::string> SmallChain();

// Every message of a loader, "I " or "E " + text, in order.
struct LoaderMessages {
  std::vector<std::string> fLines;

  void Attach(kPromoLoader& aLoader);
  bool Has(const std::string& aLine) const;
  // Lines that contain aText.
  std::vector<std::string> Containing(const std::string& aText) const;
};

}  // namespace promoe
