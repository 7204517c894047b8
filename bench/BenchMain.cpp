// promoe_bench without arguments prints the table of the performance targets; "profile LEVEL N"
// makes N evaluations for an instruction profiler (see RunProfileCalls); "open SMALL LARGE ROUNDS"
// alternates OPEN from cache files of two catalogue sizes (see RunOpenRatio); "memory ROUNDS" compares
// page faults and processor time per call with glibc's allocator as it is and with freed memory kept
// (see RunMemoryBetweenCalls; "memory-round" is one process of it); "dataset DIR N" writes into DIR
// the simulator dataset of a store that sees N definitions and prints the store's code (for
// bench/windows-memory.sh); with any other argument it
// is the Google Benchmark runner of every BM_ benchmark, the arguments passed on
// (--benchmark_filter=..., or "all" for every benchmark with the defaults).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "MemoryBetweenCalls.h"
#include "OpenRatio.h"
#include "PerformanceTable.h"
#include "SyntheticCatalogue.h"

int main(int aArgc, char** aArgv) {
  if (aArgc == 1) return promoe::bench::PrintPerformanceTable();
  if (aArgc == 4 && std::strcmp(aArgv[1], "profile") == 0)
    return promoe::bench::RunProfileCalls(aArgv[2], std::atoi(aArgv[3]));
  if (aArgc == 5 && std::strcmp(aArgv[1], "open") == 0)
    return promoe::bench::RunOpenRatio(std::atoi(aArgv[2]), std::atoi(aArgv[3]), std::atoi(aArgv[4]));
  if (aArgc == 3 && std::strcmp(aArgv[1], "memory") == 0) return promoe::bench::RunMemoryBetweenCalls(std::atoi(aArgv[2]));
  if (aArgc == 2 && std::strcmp(aArgv[1], "memory-round") == 0) return promoe::bench::RunMemoryRound();
  if (aArgc == 4 && std::strcmp(aArgv[1], "dataset") == 0) {
    const int lCandidates = std::atoi(aArgv[3]);
    const std::string lStore = promoe::bench::SyntheticStoreCode(lCandidates);
    promoe::bench::WriteSyntheticCatalogue(aArgv[2], {{lStore, lCandidates}});
    std::printf("%s\n", lStore.c_str());
    return 0;
  }
  if (aArgc == 2 && std::strcmp(aArgv[1], "all") == 0) aArgc = 1;
  benchmark::Initialize(&aArgc, aArgv);
  if (benchmark::ReportUnrecognizedArguments(aArgc, aArgv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
