// What making the cache swap crash-consistent costs: every file of the new catalogue is synced to disk
// when the load ends (while sales go on), and the swap syncs the directories around its renames (under
// the exclusive lock, sales waiting). Each round writes a catalogue of N cache files into the temporary
// directory, as a load does, syncs it, then swaps it into place; the figures are the sync's and the
// swap's times over the writes' time, measured in the same round (x_writes for the sync,
// x_writes_locked for the swap; medians of the rounds), beside the three times themselves.
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>
#include <vector>

#include "Median.h"
#include "ScratchDirectory.h"
#include "catalogue/tZR_LoaderFilesCache.h"

namespace promoe::bench {

namespace {

using Clock = std::chrono::steady_clock;

double SecondsSince(Clock::time_point aStart) { return std::chrono::duration<double>(Clock::now() - aStart).count(); }

void BM_CacheSwap(benchmark::State& aState) {
  const int lFiles = static_cast<int>(aState.range(0));
  const ScratchDirectory lScratch("promoe_swap_bench");
  const std::string lRoot = lScratch.Path().string();
  // A cache file of the sample chain is about 1.5 KB.
  const std::string lRecord(1500, 'x');
  std::vector<double> lWrites, lSyncs, lSwaps, lSyncRatios, lSwapRatios;
  int lRound = 0;
  for (auto _ : aState) {
    tZR_LoaderFilesCache lCache(lRoot + "/PEFilesCache",
                                lRoot + "/PEFilesCacheTemp/PE_Instance_" + std::to_string(++lRound),
                                lRoot + "/PEFilesCacheStaticInfo");
    const Clock::time_point lWriteStart = Clock::now();
    lCache.Write(tZR_LoaderFilesCache::kLinkFileName, lRecord);
    for (int i = 1; i < lFiles; ++i) lCache.Write("kPromoCampaign-C" + std::to_string(i) + ".json", lRecord);
    const double lWrite = SecondsSince(lWriteStart);
    const Clock::time_point lSyncStart = Clock::now();
    if (!lCache.SyncTempDirectory()) aState.SkipWithError("the sync failed");
    const double lSync = SecondsSince(lSyncStart);
    const Clock::time_point lSwapStart = Clock::now();
    if (!lCache.MoveFromTempToFinal()) aState.SkipWithError("the swap failed");
    const double lSwap = SecondsSince(lSwapStart);
    lWrites.push_back(lWrite);
    lSyncs.push_back(lSync);
    lSwaps.push_back(lSwap);
    lSyncRatios.push_back(lSync / lWrite);
    lSwapRatios.push_back(lSwap / lWrite);
  }
  aState.counters["write_ms"] = Median(lWrites) * 1e3;
  aState.counters["sync_ms"] = Median(lSyncs) * 1e3;
  aState.counters["swap_ms"] = Median(lSwaps) * 1e3;
  aState.counters["x_writes"] = Median(lSyncRatios);
  aState.counters["x_writes_locked"] = Median(lSwapRatios);
}

}  // namespace

BENCHMARK(BM_CacheSwap)->Arg(161)->Arg(2000)->Iterations(7)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace promoe::bench
