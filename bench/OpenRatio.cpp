/*
 * Measures how the time of OPEN grows with the number of definitions. RunOpenRatio opens a small
 * and a large catalogue once each from the simulator, then alternates them round by round, so that
 * a drift in the machine's speed falls on both sizes alike. Each round adds one wall and one
 * processor sample per size, and the ratios come from the medians of these. A failed OPEN throws
 * and ends the run with exit code 1.
 */
#include "OpenRatio.h"

#include <time.h>

#include <chrono>
#include <cstdio>
#include <exception>
#include <stdexcept>
#include <vector>

#include "BenchCatalogue.h"
#include "Median.h"
#include "ProcessMemory.h"
#include "SyntheticCatalogue.h"

namespace promoe::bench {

namespace {

using Clock = std::chrono::steady_clock;

// Processor seconds of every thread of this process (the log thread's included, the simulator's not).
double ProcessorSeconds() {
  timespec lTime{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &lTime);
  return static_cast<double>(lTime.tv_sec) + static_cast<double>(lTime.tv_nsec) * 1e-9;
}

// Wall and processor seconds of one OPEN. On a machine shared at full priority a niced process may
// wait for the processor most of the time: the processor seconds are the figure that compares.
struct OpenTimes {
  double fWall = 0;
  double fProcessor = 0;
};

OpenTimes Open(BenchCatalogue& aCatalogue) {
  const Clock::time_point lStart = Clock::now();
  const double lProcessorStart = ProcessorSeconds();
  if (const std::string lFailure = aCatalogue.Open(); !lFailure.empty()) throw std::runtime_error(lFailure);
  // Braces evaluate left to right, so the wall clock is read before the processor clock.
  return {std::chrono::duration<double>(Clock::now() - lStart).count(), ProcessorSeconds() - lProcessorStart};
}

double ResidentMb() { return static_cast<double>(ReadProcessMemory().fResident) / (1024.0 * 1024.0); }

}  // namespace

int RunOpenRatio(int aSmall, int aLarge, int aRounds) {
  try {
    BenchCatalogue lSmall("open-" + std::to_string(aSmall), {{SyntheticStoreCode(aSmall), aSmall}});
    BenchCatalogue lLarge("open-" + std::to_string(aLarge), {{SyntheticStoreCode(aLarge), aLarge}});
    // These first OPENs are printed but stay out of the medians, which cover only loads from cache
    // files.
    for (BenchCatalogue* lCatalogue : {&lSmall, &lLarge}) {
      const OpenTimes lTimes = Open(*lCatalogue);
      std::printf("OPEN from the simulator: %.2f s, %.2f s processor\n", lTimes.fWall, lTimes.fProcessor);
      std::fflush(stdout);
    }
    std::vector<double> lWall[2];
    std::vector<double> lProcessor[2];
    double lResidentMb[2] = {};
    for (int lRound = 0; lRound < aRounds; ++lRound) {
      std::printf("round %d:", lRound + 1);
      for (int lSize = 0; lSize < 2; ++lSize) {
        // Index 0 is the small catalogue and 1 the large one, in each of the arrays.
        const OpenTimes lTimes = Open(lSize == 0 ? lSmall : lLarge);
        lWall[lSize].push_back(lTimes.fWall);
        lProcessor[lSize].push_back(lTimes.fProcessor);
        // Overwritten in each round, so the last value stays. It is the memory of the whole
        // process, with both catalogue objects alive, not that of one catalogue.
        lResidentMb[lSize] = ResidentMb();
        std::printf(" %d definitions %.3f s (%.3f s processor)", lSize == 0 ? aSmall : aLarge, lTimes.fWall,
                    lTimes.fProcessor);
      }
      std::printf("\n");
      std::fflush(stdout);
    }
    // The linear ratio is the yardstick for the two below: for 5,000 and 20,000 definitions it is
    // 4.00x, and a measured 5.00x would mean that OPEN grows faster than its input. The cast keeps
    // the fraction that integer division would lose.
    std::printf("OPEN from cache files, medians of %d rounds (linear ratio %.2fx):\n", aRounds,
                static_cast<double>(aLarge) / aSmall);
    std::printf("  wall: %d definitions %.3f s, %d definitions %.3f s, ratio %.2fx\n", aSmall, Median(lWall[0]), aLarge,
                Median(lWall[1]), Median(lWall[1]) / Median(lWall[0]));
    std::printf("  processor: %d definitions %.3f s, %d definitions %.3f s, ratio %.2fx\n", aSmall,
                Median(lProcessor[0]), aLarge, Median(lProcessor[1]), Median(lProcessor[1]) / Median(lProcessor[0]));
    std::printf("  resident after the last OPEN: %.0f MB, %.0f MB\n", lResidentMb[0], lResidentMb[1]);
    return 0;
  } catch (const std::exception& lError) {
    std::fprintf(stderr, "open ratio: %s\n", lError.what());
    return 1;
  }
}

}  // namespace promoe::bench
