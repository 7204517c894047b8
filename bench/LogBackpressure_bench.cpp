// Whether the instance log keeps up with the trace of back-to-back evaluations: the writer drops
// lines when its queue overflows and reports the count in the log, so the benchmark evaluates for a
// fixed number of calls, waits for that report, and reads it (counter dropped_lines).
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>
#include <thread>

#include "BenchCatalogue.h"
#include "HostExports.h"
#include "LogBackpressure.h"
#include "SyntheticBasket.h"
#include "SyntheticCatalogue.h"
#include "ZRIN_PROMOE_10.h"
#include "base/TextUtils.h"

namespace promoe::bench {

namespace {

void BM_ApplyPromoLogKeepsUp(benchmark::State& aState) {
  const std::u16string lInput =
      Utf8ToUtf16(MakeApplyPromoInput(SyntheticStoreCode(200), static_cast<int>(aState.range(0))));
  if (aState.thread_index() == 0 && UseCatalogue(aState, BenchCatalogue::TraceCheck) == nullptr) return;

  for (auto _ : aState) ApplyPromoOnce(lInput);
  aState.SetItemsProcessed(aState.iterations());
  if (aState.thread_index() != 0) return;

  // Every run adds to the same log files: the counters are what this run added. The rotated files
  // are counted, then removed (gigabytes of them), and what stays is the next run's baseline.
  static int64_t sDropped = 0;
  static int64_t sLogged = 0;
  std::this_thread::sleep_for(std::chrono::milliseconds(kBackpressureReportWaitMs));
  BenchCatalogue& lCatalogue = BenchCatalogue::TraceCheck();
  const int64_t lDropped = ReportedDroppedLines(lCatalogue.InstanceLogDirectory()) - sDropped;
  const int64_t lLogged = LoggedLines(lCatalogue.InstanceLogDirectory()) - sLogged;
  aState.counters["dropped_lines"] = static_cast<double>(lDropped);
  aState.counters["trace_lines_per_call"] =
      static_cast<double>(lLogged + lDropped) / static_cast<double>(aState.iterations() * aState.threads());
  lCatalogue.RemoveRotatedLogs();
  sDropped = ReportedDroppedLines(lCatalogue.InstanceLogDirectory());
  sLogged = LoggedLines(lCatalogue.InstanceLogDirectory());
}

BENCHMARK(BM_ApplyPromoLogKeepsUp)
    ->ArgName("lines")
    ->Arg(50)
    ->Iterations(300)
    ->Threads(1)
    ->Threads(2)
    ->UseRealTime()
    ->Unit(benchmark::kMicrosecond);

}  // namespace

}  // namespace promoe::bench
