/*
 * Times an OPEN from cache files in a new process: the parent saves the parameters to a file,
 * starts its own executable again with the open-cache argument and reads back the line that
 * RunOpenFromCache prints. Both sides rely on the same three numbers in the same order, wall
 * seconds, processor seconds and peak kB, so a change to one must be made in the other.
 */
#include "OpenInFreshProcess.h"

#include <time.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "HostExports.h"
#include "ProcessMemory.h"
#include "ZRIN_PROMOE_10.h"

namespace promoe::bench {

namespace {

double ProcessorSeconds() {
  timespec lTime{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &lTime);
  return static_cast<double>(lTime.tv_sec) + static_cast<double>(lTime.tv_nsec) * 1e-9;
}

}  // namespace

std::optional<FreshOpen> OpenInFreshProcess(BenchCatalogue& aCatalogue) {
  if (!aCatalogue.MakeCurrent().empty()) return std::nullopt;
  const std::filesystem::path lParameters = aCatalogue.WorkDirectory() / "open-parameters.xml";
  const std::filesystem::path lOutput = aCatalogue.WorkDirectory() / "open-from-cache.txt";
  std::ofstream(lParameters) << aCatalogue.OpenParameters();
  // The link is resolved here because inside the shell /proc/self/exe would name the shell. The
  // quotes keep spaces in the paths intact.
  const std::string lCommand = "cd '" + aCatalogue.WorkDirectory().string() + "' && '" +
                               std::filesystem::read_symlink("/proc/self/exe").string() + "' open-cache '" +
                               lParameters.string() + "' > '" + lOutput.string() + "'";
  if (std::system(lCommand.c_str()) != 0) return std::nullopt;
  FreshOpen lOpen;
  double lPeakKb = 0;
  if (!(std::ifstream(lOutput) >> lOpen.fWall >> lOpen.fProcessor >> lPeakKb)) return std::nullopt;
  lOpen.fPeakMb = lPeakKb / 1024.0;
  return lOpen;
}

int RunOpenFromCache(const char* aParametersFile) {
  std::stringstream lParameters;
  lParameters << std::ifstream(aParametersFile).rdbuf();
  // The parameters are already in memory, so reading their file is not timed.
  const auto lStart = std::chrono::steady_clock::now();
  const double lProcessorStart = ProcessorSeconds();
  const ExportResult lAnswer = CallExport(OPEN, lParameters.str());
  const double lWall = std::chrono::duration<double>(std::chrono::steady_clock::now() - lStart).count();
  const double lProcessor = ProcessorSeconds() - lProcessorStart;
  // A zero return code alone is not enough: the result must also say that there was no error. Exit
  // code 1 makes the parent answer nothing.
  if (lAnswer.fReturnCode != 0 || lAnswer.fResult.find("<Error>False</Error>") == std::string::npos) {
    std::fprintf(stderr, "OPEN from cache files failed: %s\n", lAnswer.fResult.c_str());
    return 1;
  }
  // Bytes become kB here and MB in the parent: 157,286,400 prints as 153600 and ends as 150 MB.
  std::printf("%.4f %.4f %lld\n", lWall, lProcessor, static_cast<long long>(ReadProcessMemory().fPeakResident / 1024));
  return 0;
}

}  // namespace promoe::bench
