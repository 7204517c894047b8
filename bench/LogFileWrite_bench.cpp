// How fast the log thread turns finished trace lines into the file: LogFile::WriteToFile over
// batches as a transaction's full trace hands them on (64 kB of lines of about 210 bytes, the mean
// of the heavy workload's trace), with the writer's size rotation and the directory's retention as
// they run in production. The figure is bytes_per_second; the target is at least 3 GB/s.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "ScratchDirectory.h"
#include "base/LogFile.h"
#include "base/LogLineList.h"
#include "base/tZR_LogRetention.h"

namespace promoe::bench {

namespace {

// A call's worth of trace at a time: the log thread takes what is queued in one go.
constexpr int kBatchesPerWrite = 32;
constexpr size_t kBatchBytes = 64 * 1024;
// The rotated files kept: enough for rotation and retention to run as they do, little enough for a
// scratch directory.
constexpr int64_t kDirectoryBound = int64_t{256} << 20;

std::vector<LogLineList> TraceBatches() {
  const std::string lHead = "2026-12-12 18:15:00:123 - {0F8FAD5B-D9CB-469F-A165-70867728950E} - [BENCH-S200-50] ";
  const std::string lTexts[] = {
      "   |-> CumulativeData [PROMO[BD-00076],QUANTITY[0], VALUE[7.41],TRIGGERS[1]] TempCumulativeData []",
      "|-> Line [17|2] Product [P00016] Quantity [1] NetAmount [7.41] AvailableQuantity [1] AvailableAmount [7.41]",
      "***** Applying Promotion BD-00076 [   |-> lDiscountAmount [0.74] := RoundToCents(lAmount [7.41] * 10 / "
      "100)] *****",
  };
  std::vector<LogLineList> lBatches(kBatchesPerWrite);
  size_t lNext = 0;
  for (LogLineList& lBatch : lBatches) {
    while (lBatch.Text().size() < kBatchBytes) lBatch.Add(lHead + lTexts[lNext++ % std::size(lTexts)]);
  }
  return lBatches;
}

void BM_LogFileWrite(benchmark::State& aState) {
  const ScratchDirectory lDirectory("promoe-bench-logfile");
  const int64_t lBound = LogDirectoryMaxSize();
  SetLogDirectoryMaxSize(kDirectoryBound);
  const std::vector<LogLineList> lBatches = TraceBatches();
  size_t lBytes = 0;
  for (const LogLineList& lBatch : lBatches) lBytes += lBatch.Text().size();
  LogFile lFile("kIN_PROMOE_20261212.log");
  lFile.SetDirectory(lDirectory.Path().string());
  for (auto _ : aState) lFile.WriteToFile(lBatches);
  lFile.CloseIdle();
  SetLogDirectoryMaxSize(lBound);
  aState.SetBytesProcessed(static_cast<int64_t>(aState.iterations() * lBytes));
  aState.counters["lines_written"] = static_cast<double>(lFile.Counter());
}

BENCHMARK(BM_LogFileWrite)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace

}  // namespace promoe::bench
