/*
 * Counts the instructions and malloc calls of the heavy workload by running this program again
 * under callgrind. CountHeavyInstructions builds the command and starts the child process, where
 * RunHeavyProfile does the calls and writes the two named dumps. Once the child has ended, the
 * parent finds the dumps by name in the scratch directory and divides their totals by the number
 * of calls. The dump names and the call count must therefore agree on both sides.
 */
#include "HeavyProfile.h"

#include <valgrind/callgrind.h>

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <fstream>
#include <stdexcept>

#include "BenchCatalogue.h"
#include "HostExports.h"
#include "PugixmlFloor.h"
#include "ScratchDirectory.h"
#include "SyntheticBasket.h"
#include "ZRIN_PROMOE_10.h"
#include "base/TextUtils.h"

namespace promoe::bench {

namespace {

// Few calls: under callgrind the heaviest of them takes seconds.
constexpr int kProfiledCalls = 3;

// What one dump of callgrind counted on the main thread.
struct Dump {
  double fInstructions = 0;
  double fMallocCalls = 0;
};

// A callgrind file names a function once, "cfn=(id) name", and by its id alone after that.
double MallocCalls(std::istream& aFile) {
  std::string lMalloc;
  std::string lCalled;
  double lCalls = 0;
  std::string lLine;
  while (std::getline(aFile, lLine)) {
    // Either kind of line may be the first to name malloc, so both are searched for its id, but
    // only a cfn line sets the callee of the next calls line. After "cfn=(12) malloc", a bare
    // "cfn=(12)" is recognized by its id.
    if (lLine.starts_with("fn=(") || lLine.starts_with("cfn=(")) {
      const size_t lOpen = lLine.find('(');
      const size_t lClose = lLine.find(')', lOpen);
      const std::string lId = lLine.substr(lOpen, lClose - lOpen + 1);
      if (lLine.compare(lClose + 1, std::string::npos, " malloc") == 0) lMalloc = lId;
      if (lLine.starts_with("cfn=")) lCalled = lId;
    } else if (lLine.starts_with("calls=") && !lMalloc.empty() && lCalled == lMalloc) {
      // The number starts after the six characters of "calls=", and strtod stops at the space
      // behind it: "calls=12 340" adds 12.
      lCalls += std::strtod(lLine.c_str() + 6, nullptr);
    }
  }
  return lCalls;
}

// The dump of the main thread that the client request named aName, from the files of one callgrind
// run; zeros when none is found.
Dump ReadDump(const std::filesystem::path& aDirectory, const std::string& aName) {
  for (const auto& lEntry : std::filesystem::directory_iterator(aDirectory)) {
    if (!lEntry.path().filename().string().ends_with("-01")) continue;
    std::ifstream lFile(lEntry.path());
    bool lNamed = false;
    std::string lLine;
    while (std::getline(lFile, lLine)) {
      if (lLine == "desc: Trigger: Client Request: " + aName) lNamed = true;
      if (lNamed && lLine.starts_with("totals: ")) {
        Dump lDump{std::strtod(lLine.c_str() + 8, nullptr), 0};
        // The lines already read on the way to the totals hold call records too, so malloc is
        // counted from the top of the file.
        lFile.clear();
        lFile.seekg(0);
        lDump.fMallocCalls = MallocCalls(lFile);
        return lDump;
      }
    }
  }
  return {};
}

}  // namespace

int RunHeavyProfile(const char* aLevel, int aDefinitions, int aLines, int aCalls) {
  try {
    BenchCatalogue lCatalogue("profile", {{SyntheticStoreCode(aDefinitions), aDefinitions}}, kHeavyShape,
                              /*aRowSplit=*/true);
    lCatalogue.SetEngineTrace(aLevel);
    if (const std::string lFailure = lCatalogue.Open(); !lFailure.empty()) throw std::runtime_error(lFailure);
    const std::u16string lInput =
        Utf8ToUtf16(MakeApplyPromoInput(SyntheticStoreCode(aDefinitions), aLines, kHeavyShape));
    // This call runs before instrumentation starts: it supplies the text for the floor and keeps
    // the work of a first call out of the counts.
    const std::string lAnswer = CallExport(APPLYPROMO, lInput).fResult;
    CALLGRIND_START_INSTRUMENTATION;
    CALLGRIND_ZERO_STATS;
    for (int lCall = 0; lCall < aCalls; ++lCall) ApplyPromoOnce(lInput);
    // Dumping also resets the counters, so the "floor" dump holds nothing of the engine's calls.
    CALLGRIND_DUMP_STATS_AT("engine");
    for (int lCall = 0; lCall < aCalls; ++lCall) PugixmlRoundTrip(lAnswer);
    CALLGRIND_DUMP_STATS_AT("floor");
    CALLGRIND_STOP_INSTRUMENTATION;
    return 0;
  } catch (const std::exception& lError) {
    std::fprintf(stderr, "heavy profile: %s\n", lError.what());
    return 1;
  }
}

std::optional<InstructionsPerCall> CountHeavyInstructions(const std::string& aLevel, int aDefinitions, int aLines) {
  if (std::system("valgrind --version > /dev/null 2>&1") != 0) return std::nullopt;
  const ScratchDirectory lOutput("promoe-bench-callgrind");
  // The link is resolved here because /proc/self in the shell's command would name another
  // process. The last argument tells the child to make as many calls as the totals are divided by
  // below.
  const std::string lCommand =
      "valgrind --tool=callgrind --instr-atstart=no --separate-threads=yes --callgrind-out-file=" +
      (lOutput.Path() / "callgrind.out").string() + " " + std::filesystem::read_symlink("/proc/self/exe").string() +
      " profile heavy " + aLevel + " " + std::to_string(aDefinitions) + " " + std::to_string(aLines) + " " +
      std::to_string(kProfiledCalls) + " > " + (lOutput.Path() / "log").string() + " 2>&1";
  if (std::system(lCommand.c_str()) != 0) return std::nullopt;
  const Dump lEngine = ReadDump(lOutput.Path(), "engine");
  const InstructionsPerCall lCounts{lEngine.fInstructions / kProfiledCalls,
                                    ReadDump(lOutput.Path(), "floor").fInstructions / kProfiledCalls,
                                    lEngine.fMallocCalls / kProfiledCalls};
  // A dump that was not found reads as zeros, which would give a meaningless ratio, so it counts
  // as a failed run. The malloc count is not checked.
  if (lCounts.fEngine <= 0 || lCounts.fFloor <= 0) return std::nullopt;
  return lCounts;
}

}  // namespace promoe::bench
