#pragma once

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "PlatformSimChild.h"
#include "ScratchDirectory.h"
#include "SyntheticCatalogue.h"

namespace promoe::bench {

// One synthetic catalogue behind the library's exports: its dataset and working directory in a
// scratch directory, and platform-sim serving the dataset.
//
// The library holds one catalogue per process and keeps its files under the current directory, so
// opening a catalogue changes the current directory to its working directory, and a benchmark that
// needs a catalogue calls MakeCurrent, which opens it again (from its cache files) when another
// catalogue was opened since.
// The candidate counts of the heavy workload's stores.
inline constexpr int kHeavyDefinitions[] = {50, 200, 1000, 5000};

class BenchCatalogue {
 public:
  BenchCatalogue(const std::string& aName, const std::vector<SyntheticStore>& aStores,
                 const SyntheticShape& aShape = kTableShape, bool aRowSplit = false);
  ~BenchCatalogue();
  BenchCatalogue(const BenchCatalogue&) = delete;
  BenchCatalogue& operator=(const BenchCatalogue&) = delete;

  // The evaluation catalogue: a store with 50 candidates and one with 200 (SyntheticStoreCode).
  static BenchCatalogue& Evaluation();
  // The store with 200 candidates in a directory of its own, whose log files only the log
  // benchmark writes.
  static BenchCatalogue& TraceCheck();
  // The load catalogue: one store with 5,000 candidates.
  static BenchCatalogue& Large();
  // One store with 20,000 candidates, for the load figures of the table.
  static BenchCatalogue& Huge();
  // One store with 50,000 candidates, for the load figures of the scale table.
  static BenchCatalogue& Giant();
  // The heavy workload (kHeavyShape, the row split on): stores with 50, 200, 1,000 and 5,000
  // candidates (kHeavyDefinitions).
  static BenchCatalogue& Heavy();

  // The EngineTrace of the next OPEN: "full", "decisions", "off", or empty for the default.
  void SetEngineTrace(const std::string& aLevel) { fEngineTrace = aLevel; }
  const SyntheticShape& Shape() const { return fShape; }

  // OPEN in the working directory: from the cache files when an earlier OPEN left them, else from
  // the simulator. Answers the failure envelope, or the empty text when OPEN succeeded.
  std::string Open();
  std::string MakeCurrent();
  // Removes the cache files, so that the next OPEN loads from the simulator.
  void RemoveCacheFiles();
  // Removes the log files the instance log has rotated away: at full trace a second of evaluations
  // writes about a gigabyte of them.
  void RemoveRotatedLogs();
  const std::filesystem::path& WorkDirectory() const { return fWorkDirectory; }
  // The Parameters of the next OPEN.
  std::string OpenParameters() const;
  std::filesystem::path InstanceLogDirectory() const { return fWorkDirectory / "LogFiles" / "PromoEngine"; }

 private:
  static BenchCatalogue* sCurrent;

  ScratchDirectory fScratch;
  std::filesystem::path fWorkDirectory;
  std::string fStores;
  std::string fEngineTrace;
  SyntheticShape fShape;
  bool fRowSplit = false;
  std::unique_ptr<PlatformSimChild> fSimulator;
};

// The catalogue that aCatalogue gives, made current; null, with the benchmark skipped for the
// reason, when the simulator does not start or OPEN fails.
BenchCatalogue* UseCatalogue(benchmark::State& aState, BenchCatalogue& (*aCatalogue)());

}  // namespace promoe::bench
