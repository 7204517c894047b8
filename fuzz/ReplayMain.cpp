// Feeds every file named on the command line, and every file directly inside each directory named there,
// to the fuzz target once, so that a target's seeds and the inputs of earlier findings run in every build
// without libFuzzer. Files are replayed in name order; an argument that names nothing fails the run.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* aData, size_t aSize);

namespace {

namespace fs = std::filesystem;

std::vector<fs::path> InputsOf(const fs::path& aArgument) {
  std::vector<fs::path> lInputs;
  if (fs::is_directory(aArgument)) {
    for (const fs::directory_entry& lEntry : fs::directory_iterator(aArgument)) {
      if (lEntry.is_regular_file()) lInputs.push_back(lEntry.path());
    }
    std::sort(lInputs.begin(), lInputs.end());
  } else if (fs::is_regular_file(aArgument)) {
    lInputs.push_back(aArgument);
  }
  return lInputs;
}

}  // namespace

int main(int argc, char** argv) {
  size_t lReplayed = 0;
  for (int i = 1; i < argc; ++i) {
    const std::vector<fs::path> lInputs = InputsOf(argv[i]);
    if (lInputs.empty()) {
      std::fprintf(stderr, "no input in %s\n", argv[i]);
      return 1;
    }
    for (const fs::path& lInput : lInputs) {
      std::ifstream lFile(lInput, std::ios::binary);
      const std::string lData((std::istreambuf_iterator<char>(lFile)), std::istreambuf_iterator<char>());
      std::fprintf(stderr, "replaying %s\n", lInput.c_str());
      LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(lData.data()), lData.size());
      ++lReplayed;
    }
  }
  std::fprintf(stderr, "%zu inputs replayed\n", lReplayed);
  return lReplayed > 0 ? 0 : 1;
}
