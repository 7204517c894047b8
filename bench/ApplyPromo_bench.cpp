// APPLYPROMO through the exports, the way a host calls it, on the synthetic catalogue with trace
// logging at its default. Each figure is reported against the floor of the job measured in the same
// run: pugixml alone parsing and serializing the answer document (counters x_pugixml on the clock,
// x_pugixml_cpu on the calling thread's processor time).
#include <benchmark/benchmark.h>

#include <chrono>
#include <map>
#include <mutex>
#include <string>
#include <utility>

#include "BenchCatalogue.h"
#include "HostExports.h"
#include "PugixmlFloor.h"
#include "SyntheticBasket.h"
#include "SyntheticCatalogue.h"
#include "ZRIN_PROMOE_10.h"
#include "base/TextUtils.h"

namespace promoe::bench {

namespace {

using Clock = std::chrono::steady_clock;

// Evaluates the basket once outside the measurement and reports what the answer holds; answers
// false (the benchmark skipped) when APPLYPROMO fails.
bool PrepareBasket(benchmark::State& aState, const std::u16string& aInput, std::string& aAnswer) {
  const ExportResult lAnswer = CallExport(APPLYPROMO, aInput);
  if (lAnswer.fReturnCode != 0) {
    aState.SkipWithError(("APPLYPROMO failed: " + lAnswer.fResult).c_str());
    return false;
  }
  aAnswer = lAnswer.fResult;
  aState.counters["promos_applied"] = static_cast<double>(CountOccurrences(aAnswer, "<Promotion><Source>"));
  aState.counters["discounts"] = static_cast<double>(CountOccurrences(aAnswer, "<Discount>"));
  aState.counters["answer_kB"] = static_cast<double>(aAnswer.size()) / 1024.0;
  return true;
}

void BM_ApplyPromo(benchmark::State& aState) {
  const int lLines = static_cast<int>(aState.range(0));
  const int lCandidates = static_cast<int>(aState.range(1));
  BenchCatalogue* lCatalogue = UseCatalogue(aState, BenchCatalogue::Evaluation);
  if (lCatalogue == nullptr) return;
  const std::u16string lInput = Utf8ToUtf16(MakeApplyPromoInput(SyntheticStoreCode(lCandidates), lLines));
  std::string lAnswer;
  if (!PrepareBasket(aState, lInput, lAnswer)) return;
  const JobSeconds lFloor = PugixmlRoundTripSeconds(lAnswer);

  const Clock::time_point lStart = Clock::now();
  const double lCpuStart = ThreadCpuSeconds();
  for (auto _ : aState) ApplyPromoOnce(lInput);
  const double lCalls = static_cast<double>(aState.iterations());
  const double lPerCall = std::chrono::duration<double>(Clock::now() - lStart).count() / lCalls;
  const double lCpuPerCall = (ThreadCpuSeconds() - lCpuStart) / lCalls;

  // On the clock, as the host waits; the processor time of the calling thread alone leaves out the
  // log thread and what other processes take from a busy machine.
  aState.counters["x_pugixml"] = lPerCall / lFloor.fWall;
  aState.counters["x_pugixml_cpu"] = lCpuPerCall / lFloor.fThreadCpu;
  aState.counters["ns_per_line_x_cand"] = lPerCall * 1e9 / (static_cast<double>(lLines) * lCandidates);
  lCatalogue->RemoveRotatedLogs();
}

// Throughput of one thread and of two evaluating together; x_one_thread on the two-thread row is
// its throughput over the one-thread row's.
void BM_ApplyPromoThreads(benchmark::State& aState) {
  static std::mutex sLock;
  static std::map<std::pair<int64_t, int64_t>, double> sOneThreadRate;  // guarded by sLock
  const int lLines = static_cast<int>(aState.range(0));
  const int lCandidates = static_cast<int>(aState.range(1));
  const std::u16string lInput = Utf8ToUtf16(MakeApplyPromoInput(SyntheticStoreCode(lCandidates), lLines));
  if (aState.thread_index() == 0) {
    std::string lAnswer;
    if (UseCatalogue(aState, BenchCatalogue::Evaluation) == nullptr || !PrepareBasket(aState, lInput, lAnswer)) return;
  }

  const Clock::time_point lStart = Clock::now();
  for (auto _ : aState) ApplyPromoOnce(lInput);
  const double lSeconds = std::chrono::duration<double>(Clock::now() - lStart).count();
  aState.SetItemsProcessed(aState.iterations());

  if (aState.thread_index() != 0) return;
  BenchCatalogue::Evaluation().RemoveRotatedLogs();
  const double lRate = static_cast<double>(aState.iterations()) * aState.threads() / lSeconds;
  std::lock_guard lGuard(sLock);
  const std::pair<int64_t, int64_t> lKey{lLines, lCandidates};
  if (aState.threads() == 1) {
    sOneThreadRate[lKey] = lRate;
  } else if (const auto lOne = sOneThreadRate.find(lKey); lOne != sOneThreadRate.end()) {
    aState.counters["x_one_thread"] = lRate / lOne->second;
  }
}

// Lines x candidates: the time per line x candidate stays flat when the cost is linear.
BENCHMARK(BM_ApplyPromo)
    ->ArgNames({"lines", "candidates"})
    ->ArgsProduct({{10, 50, 100, 400}, {50, 200}})
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ApplyPromoThreads)
    ->ArgNames({"lines", "candidates"})
    ->Args({50, 200})
    ->Threads(1)
    ->Threads(2)
    ->UseRealTime()
    ->Unit(benchmark::kMicrosecond);

}  // namespace

}  // namespace promoe::bench
