// promoe_bench without arguments prints the table of the performance targets, then the scale tables
// ("scale" prints those alone, see PrintScaleTable); "profile LEVEL N" makes N evaluations for an
// instruction profiler (see RunProfileCalls), "profile heavy LEVEL DEFINITIONS LINES N" those of the
// heavy workload for callgrind's client requests (see RunHeavyProfile); "open-cache PARAMETERS" is
// one OPEN from cache files as a process of its own (RunOpenFromCache); "open SMALL LARGE ROUNDS"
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

#include "HeavyProfile.h"
#include "MemoryBetweenCalls.h"
#include "OpenInFreshProcess.h"
#include "OpenRatio.h"
#include "PerformanceTable.h"
#include "ScaleTable.h"
#include "SyntheticCatalogue.h"

int main(int aArgc, char** aArgv) {
  if (aArgc == 1) {
    const int lTable = promoe::bench::PrintPerformanceTable();
    return promoe::bench::PrintScaleTable() != 0 ? 1 : lTable;
  }
  if (aArgc == 2 && std::strcmp(aArgv[1], "scale") == 0) return promoe::bench::PrintScaleTable();
  if (aArgc == 7 && std::strcmp(aArgv[1], "profile") == 0 && std::strcmp(aArgv[2], "heavy") == 0)
    return promoe::bench::RunHeavyProfile(aArgv[3], std::atoi(aArgv[4]), std::atoi(aArgv[5]), std::atoi(aArgv[6]));
  if (aArgc == 3 && std::strcmp(aArgv[1], "open-cache") == 0) return promoe::bench::RunOpenFromCache(aArgv[2]);
  if (aArgc == 4 && std::strcmp(aArgv[1], "profile") == 0)
    return promoe::bench::RunProfileCalls(aArgv[2], std::atoi(aArgv[3]));
  if (aArgc == 5 && std::strcmp(aArgv[1], "open") == 0)
    return promoe::bench::RunOpenRatio(std::atoi(aArgv[2]), std::atoi(aArgv[3]), std::atoi(aArgv[4]));
  if (aArgc == 3 && std::strcmp(aArgv[1], "memory") == 0)
    return promoe::bench::RunMemoryBetweenCalls(std::atoi(aArgv[2]));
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
