// OPEN on a catalogue of 5,000 definitions: from the simulator (the cache files removed first) and
// from the cache files the previous OPEN left, with the process's resident memory afterwards
// (rss_MB) and at its peak (peak_rss_MB), and the definitions loaded. The peak includes the previous catalogue, which
// lives until the new one replaces it, and whatever benchmarks ran before in the same process.
#include <benchmark/benchmark.h>

#include <string>

#include "BenchCatalogue.h"
#include "HostExports.h"
#include "ProcessMemory.h"

namespace promoe::bench {

namespace {

// What the last OPEN loaded (definitions, as the loaded-data report lists them) and the memory
// the process holds.
void ReportCatalogue(benchmark::State& aState) {
  // Memory first: the report is a large text of its own.
  const ProcessMemory lMemory = ReadProcessMemory();
  aState.counters["rss_MB"] = static_cast<double>(lMemory.fResident) / (1024.0 * 1024.0);
  aState.counters["peak_rss_MB"] = static_cast<double>(lMemory.fPeakResident) / (1024.0 * 1024.0);
  const ExportResult lReport = CallExport(LOADEDDATA, std::string("<LoadedData/>"));
  aState.counters["definitions"] = static_cast<double>(CountOccurrences(lReport.fResult, "<PromoDefinition><Code>"));
}

void BM_OpenFromPlatform(benchmark::State& aState) {
  BenchCatalogue* lCatalogue = UseCatalogue(aState, BenchCatalogue::Large);
  if (lCatalogue == nullptr) return;
  for (auto _ : aState) {
    aState.PauseTiming();
    lCatalogue->RemoveCacheFiles();
    aState.ResumeTiming();
    if (const std::string lFailure = lCatalogue->Open(); !lFailure.empty()) {
      aState.SkipWithError(lFailure.c_str());
      return;
    }
  }
  ReportCatalogue(aState);
}

// The first OPEN of UseCatalogue left the cache files, if an earlier run had not.
void BM_OpenFromCacheFiles(benchmark::State& aState) {
  BenchCatalogue* lCatalogue = UseCatalogue(aState, BenchCatalogue::Large);
  if (lCatalogue == nullptr) return;
  for (auto _ : aState) {
    if (const std::string lFailure = lCatalogue->Open(); !lFailure.empty()) {
      aState.SkipWithError(lFailure.c_str());
      return;
    }
  }
  ReportCatalogue(aState);
}

BENCHMARK(BM_OpenFromPlatform)->Iterations(2)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenFromCacheFiles)->Iterations(3)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace

}  // namespace promoe::bench
