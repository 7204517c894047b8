#include "SampleChain.h"

#include <fstream>
#include <regex>
#include <sstream>
#include <string>

#include "support/SourceDirectory.h"

namespace promoe::test {

std::filesystem::path OpenEndedSampleChain(const std::filesystem::path& aDirectory) {
  const std::filesystem::path lDataset = aDirectory / "platform";
  std::filesystem::copy(SourceDirectory() / "examples/platform", lDataset, std::filesystem::copy_options::recursive);
  const std::filesystem::path lRanges = lDataset / "kPromoCampaign_DateRanges.json";
  std::ostringstream lText;
  lText << std::ifstream(lRanges, std::ios::binary).rdbuf();
  std::ofstream(lRanges, std::ios::binary)
      << std::regex_replace(lText.str(), std::regex("\"EndDate\": \"[^\"]*\""), "\"EndDate\": \"2099-12-31T00:00:00\"");
  return lDataset;
}

}  // namespace promoe::test
