/*
 * Compares the page faults and processor time of an evaluation made by a long-lived worker with
 * one made by a new thread per call, under glibc's default allocator settings and under settings
 * that keep freed memory. glibc reads its tunables when a process starts, so RunMemoryBetweenCalls
 * launches a separate process for each setting in each round. That process executes
 * RunMemoryRound, which measures every trace level and caller and prints one line for each. The
 * parent parses those lines, collects them over the rounds and prints a table of medians.
 */
#include "MemoryBetweenCalls.h"

#include <sys/resource.h>

#include <algorithm>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "BenchCatalogue.h"
#include "HostExports.h"
#include "Median.h"
#include "PugixmlFloor.h"
#include "SyntheticBasket.h"
#include "SyntheticCatalogue.h"
#include "Workers.h"
#include "base/TextUtils.h"

namespace promoe::bench {

namespace {

constexpr int kLines = 50;
constexpr int kCandidates = 200;
// Calls a worker makes before it is measured: a host's workers have made many.
constexpr int kWarmUpCalls = 3;
// A measurement lasts about this long.
constexpr double kMeasureSeconds = 0.4;

// What a host may set for its process so that glibc keeps what the calls free: a heap's free top is
// given back only above 16 MB, and blocks up to 4 MB come from the heaps instead of mappings of their own.
constexpr const char* kKeepMemoryTunables = "glibc.malloc.trim_threshold=16777216:glibc.malloc.mmap_threshold=4194304";

// These words also form the keys of the figures and travel through the child's output, where each
// is read by "%15s" into 16 bytes: keep them free of spaces and at most 15 characters long. The
// callers must match the words RunMemoryRound prints.
const char* const kLevels[] = {"off", "full"};
const char* const kCallers[] = {"worker", "fresh"};
const char* const kAllocators[] = {"default", "kept"};

// aWho selects the scope: RUSAGE_THREAD for the calling thread, RUSAGE_SELF for the whole process.
// The counter only grows, so callers take the difference of two readings.
int64_t MinorFaults(int aWho) {
  rusage lUsage{};
  getrusage(aWho, &lUsage);
  return lUsage.ru_minflt;
}

// What calls cost: the calling thread's minor faults and processor seconds, the process's faults
// (the log thread's included).
struct Cost {
  int64_t fThreadFaults = 0;
  double fThreadCpu = 0;
  int64_t fProcessFaults = 0;
};

// Process faults are left out on purpose: Measure sets them once for the whole series of calls.
Cost& operator+=(Cost& aSum, const Cost& aCost) {
  aSum.fThreadFaults += aCost.fThreadFaults;
  aSum.fThreadCpu += aCost.fThreadCpu;
  return aSum;
}

// The calling thread's cost of aCalls calls.
Cost ThreadCost(int aCalls, const std::u16string& aInput) {
  const int64_t lFaults = MinorFaults(RUSAGE_THREAD);
  const double lCpu = ThreadCpuSeconds();
  for (int lCall = 0; lCall < aCalls; ++lCall) ApplyPromoOnce(aInput);
  return {MinorFaults(RUSAGE_THREAD) - lFaults, ThreadCpuSeconds() - lCpu, 0};
}

Cost FromWorker(Workers& aWorkers, int aCalls, const std::u16string& aInput) {
  Cost lCost;
  // ThreadCost has to run inside the job, since it reads the counters of the thread it runs on.
  aWorkers.Run(1, [&] { lCost = ThreadCost(aCalls, aInput); });
  return lCost;
}

Cost FromFreshThreads(int aCalls, const std::u16string& aInput) {
  Cost lCost;
  // Each thread is joined before the next one starts, so the calls never overlap and lCost needs
  // no lock. Creating and ending the thread falls outside its own figures, but its faults do show
  // in the process's.
  for (int lCall = 0; lCall < aCalls; ++lCall) std::thread([&] { lCost += ThreadCost(1, aInput); }).join();
  return lCost;
}

Cost Measure(const std::function<Cost()>& aCalls) {
  const int64_t lProcessFaults = MinorFaults(RUSAGE_SELF);
  Cost lCost = aCalls();
  lCost.fProcessFaults = MinorFaults(RUSAGE_SELF) - lProcessFaults;
  return lCost;
}

// One figure of a round, per call: "<level> <caller> <thread faults> <process faults> <cpu seconds>".
void PrintFigure(const char* aLevel, const char* aCaller, const Cost& aCost, int aCalls) {
  // RunRoundProcess reads this line back with fscanf, so the order and number of fields must stay
  // the same in both. Nine decimals keep the processor time to the nanosecond.
  std::printf("%s %s %.3f %.3f %.9f\n", aLevel, aCaller, static_cast<double>(aCost.fThreadFaults) / aCalls,
              static_cast<double>(aCost.fProcessFaults) / aCalls, aCost.fThreadCpu / aCalls);
  std::fflush(stdout);
}

// Each vector gets one entry per round, for one combination of level, caller and allocator.
struct Figure {
  std::vector<double> fThreadFaults;
  std::vector<double> fProcessFaults;
  std::vector<double> fCpu;
  std::vector<double> fCpuRatio;
};

// Runs one process of a round with aTunables (none when empty) and answers its figures by
// "<level> <caller>": thread faults, process faults, processor seconds per call.
std::map<std::string, std::vector<double>> RunRoundProcess(const std::string& aTunables) {
  // The default case removes GLIBC_TUNABLES, so that a value inherited from the environment cannot
  // change the baseline.
  const std::string lCommand = (aTunables.empty() ? "env -u GLIBC_TUNABLES" : "env GLIBC_TUNABLES=" + aTunables) +
                               " '" + std::filesystem::read_symlink("/proc/self/exe").string() + "' memory-round";
  std::unique_ptr<FILE, int (*)(FILE*)> lOutput(popen(lCommand.c_str(), "r"), pclose);
  if (!lOutput) throw std::runtime_error("cannot run " + lCommand);
  std::map<std::string, std::vector<double>> lFigures;
  char lLevel[16];
  char lCaller[16];
  double lThreadFaults = 0;
  double lProcessFaults = 0;
  double lCpu = 0;
  // Reading stops at the end of the output or at the first line that does not have these five
  // fields.
  while (std::fscanf(lOutput.get(), "%15s %15s %lf %lf %lf", lLevel, lCaller, &lThreadFaults, &lProcessFaults, &lCpu) ==
         5)
    lFigures[std::string(lLevel) + " " + lCaller] = {lThreadFaults, lProcessFaults, lCpu};
  // The pointer is released so that pclose runs only once and its exit status can be checked. Two
  // levels and two callers must give four figures; fewer means the child's output was incomplete.
  if (pclose(lOutput.release()) != 0 || lFigures.size() != std::size(kLevels) * std::size(kCallers))
    throw std::runtime_error(lCommand + " failed");
  return lFigures;
}

}  // namespace

int RunMemoryRound() {
  try {
    BenchCatalogue& lCatalogue = BenchCatalogue::Evaluation();
    const std::u16string lInput = Utf8ToUtf16(MakeApplyPromoInput(SyntheticStoreCode(kCandidates), kLines));
    Workers lWorkers(1);
    for (const char* lLevel : kLevels) {
      lCatalogue.SetEngineTrace(lLevel);
      if (const std::string lFailure = lCatalogue.Open(); !lFailure.empty()) throw std::runtime_error(lFailure);
      // The warm-up also provides the estimate: three calls in 6 ms make 2 ms each, hence 0.4 /
      // 0.002 = 200 measured calls. Slow calls are still measured at least 5 times.
      const double lOnce = lWorkers.Run(1, [&] { ThreadCost(kWarmUpCalls, lInput); }) / kWarmUpCalls;
      const int lCalls = std::max(5, static_cast<int>(kMeasureSeconds / lOnce));
      PrintFigure(lLevel, "worker", Measure([&] { return FromWorker(lWorkers, lCalls, lInput); }), lCalls);
      // The same number of calls as for the worker, so that both callers are averaged over equal
      // work.
      PrintFigure(lLevel, "fresh", Measure([&] { return FromFreshThreads(lCalls, lInput); }), lCalls);
      lCatalogue.RemoveRotatedLogs();
    }
    return 0;
  } catch (const std::exception& lError) {
    std::fprintf(stderr, "memory round: %s\n", lError.what());
    return 1;
  }
}

int RunMemoryBetweenCalls(int aRounds) {
  try {
    std::map<std::string, Figure> lFigures;
    for (int lRound = 0; lRound < aRounds; ++lRound) {
      std::map<std::string, std::map<std::string, std::vector<double>>> lByAllocator;
      for (int lTurn = 0; lTurn < 2; ++lTurn) {
        // The order alternates: default then kept in the first round, kept then default in the
        // second. Neither setting always benefits from running first.
        const std::string lAllocator = kAllocators[(lRound + lTurn) % 2];
        lByAllocator[lAllocator] = RunRoundProcess(lAllocator == "kept" ? kKeepMemoryTunables : "");
      }
      std::printf("round %d done\n", lRound + 1);
      std::fflush(stdout);
      for (const char* lLevel : kLevels) {
        // Index 2 is the processor time per call. The baseline comes from the same round and
        // level, so a slower spell of the machine tends to affect both sides of the ratio.
        const double lBaseline = lByAllocator["default"][std::string(lLevel) + " worker"][2];
        for (const char* lAllocator : kAllocators)
          for (const char* lCaller : kCallers) {
            const std::vector<double>& lMeasured = lByAllocator[lAllocator][std::string(lLevel) + " " + lCaller];
            Figure& lFigure = lFigures[std::string(lLevel) + " " + lCaller + " " + lAllocator];
            lFigure.fThreadFaults.push_back(lMeasured[0]);
            lFigure.fProcessFaults.push_back(lMeasured[1]);
            lFigure.fCpu.push_back(lMeasured[2]);
            // At a baseline of 2.0 ms, a figure of 2.4 ms gives 1.2. The default worker is divided
            // by itself and so gives 1. The table shows the median of these ratios, not the ratio
            // of the medians.
            lFigure.fCpuRatio.push_back(lMeasured[2] / lBaseline);
          }
      }
    }
    std::printf("\nAPPLYPROMO, %d-line basket, %d candidates; medians of %d rounds; kept: GLIBC_TUNABLES=%s\n\n",
                kLines, kCandidates, aRounds, kKeepMemoryTunables);
    std::printf("| %-11s | %-13s | %-9s | %-19s | %-20s | %-20s | %-31s |\n", "EngineTrace", "caller", "allocator",
                "faults/call, caller", "faults/call, process", "processor ms/call", "x long-lived worker, default");
    std::printf("|---|---|---|---|---|---|---|\n");
    for (const char* lLevel : kLevels)
      for (const char* lCaller : kCallers)
        for (const char* lAllocator : kAllocators) {
          const Figure& lFigure = lFigures[std::string(lLevel) + " " + lCaller + " " + lAllocator];
          std::printf("| %-11s | %-13s | %-9s | %-19.1f | %-20.1f | %-20.2f | %-31.2f |\n", lLevel,
                      std::string(lCaller) == "worker" ? "long-lived" : "thread a call", lAllocator,
                      Median(lFigure.fThreadFaults), Median(lFigure.fProcessFaults), Median(lFigure.fCpu) * 1e3,
                      Median(lFigure.fCpuRatio));
        }
    return 0;
  } catch (const std::exception& lError) {
    std::fprintf(stderr, "memory between calls: %s\n", lError.what());
    return 1;
  }
}

}  // namespace promoe::bench
