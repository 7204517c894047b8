/*
 * Builds synthetic catalogues on disk, serves each from its own simulator process and opens them
 * through the library's exports. The named catalogues are created on first use and live until the
 * process exits, so a run pays only for those it touches. UseCatalogue is the way in for
 * benchmarks: it builds the catalogue if needed, opens it unless it is already current, and turns
 * any failure into a skipped benchmark.
 */
#include "BenchCatalogue.h"

#include <exception>
#include <system_error>

#include "HostExports.h"

namespace promoe::bench {

// The catalogue of the last successful OPEN, not owned; null before the first one and after a
// failed one.
BenchCatalogue* BenchCatalogue::sCurrent = nullptr;

BenchCatalogue::BenchCatalogue(const std::string& aName, const std::vector<SyntheticStore>& aStores,
                               const SyntheticShape& aShape, bool aRowSplit)
    : fScratch("promoe-bench-" + aName),
      fWorkDirectory(fScratch.Path() / "work"),
      fShape(aShape),
      fRowSplit(aRowSplit) {
  const std::filesystem::path lDataset = fScratch.Path() / "dataset";
  WriteSyntheticCatalogue(lDataset, aStores, aShape);
  std::filesystem::create_directories(fWorkDirectory);
  // Joins the store codes with semicolons, without one at either end: A and B give "A;B".
  for (const SyntheticStore& lStore : aStores) fStores += (fStores.empty() ? "" : ";") + lStore.fCode;
  fSimulator = std::make_unique<PlatformSimChild>(lDataset);
}

BenchCatalogue::~BenchCatalogue() {
  // Keeps the shared pointer from outliving the object it points to.
  if (sCurrent == this) sCurrent = nullptr;
}

BenchCatalogue& BenchCatalogue::Evaluation() {
  static BenchCatalogue sEvaluation("evaluation", {{SyntheticStoreCode(50), 50}, {SyntheticStoreCode(200), 200}});
  return sEvaluation;
}

BenchCatalogue& BenchCatalogue::TraceCheck() {
  static BenchCatalogue sTraceCheck("trace", {{SyntheticStoreCode(200), 200}});
  return sTraceCheck;
}

BenchCatalogue& BenchCatalogue::Large() {
  static BenchCatalogue sLarge("load", {{SyntheticStoreCode(5000), 5000}});
  return sLarge;
}

BenchCatalogue& BenchCatalogue::Huge() {
  static BenchCatalogue sHuge("huge", {{SyntheticStoreCode(20000), 20000}});
  return sHuge;
}

BenchCatalogue& BenchCatalogue::Giant() {
  static BenchCatalogue sGiant("giant", {{SyntheticStoreCode(50000), 50000}});
  return sGiant;
}

BenchCatalogue& BenchCatalogue::Heavy() {
  static BenchCatalogue sHeavy(
      "heavy",
      [] {
        std::vector<SyntheticStore> lStores;
        for (int lCandidates : kHeavyDefinitions) lStores.push_back({SyntheticStoreCode(lCandidates), lCandidates});
        return lStores;
      }(),
      kHeavyShape, /*aRowSplit=*/true);
  return sHeavy;
}

std::string BenchCatalogue::Open() {
  std::filesystem::current_path(fWorkDirectory);
  const ExportResult lAnswer = CallExport(OPEN, OpenParameters());
  // A zero return code is not enough: the answer must also say that there was no error. On failure
  // sCurrent is cleared, so the next MakeCurrent opens again whichever catalogue it is called on.
  if (lAnswer.fReturnCode != 0 || lAnswer.fResult.find("<Error>False</Error>") == std::string::npos) {
    sCurrent = nullptr;
    return "OPEN failed in " + fWorkDirectory.string() + ": " + lAnswer.fResult;
  }
  sCurrent = this;
  return std::string();
}

// Built anew at each call, so a changed engine trace takes effect at the next OPEN; MakeCurrent
// alone does not apply it to a catalogue that is already current.
std::string BenchCatalogue::OpenParameters() const {
  return MakeOpenParameters(fSimulator->Url(), PlatformSimChild::kToken, fStores, fEngineTrace, fRowSplit);
}

std::string BenchCatalogue::MakeCurrent() { return sCurrent == this ? std::string() : Open(); }

void BenchCatalogue::RemoveCacheFiles() {
  // A directory that does not exist is no error here, so this may be called before any OPEN.
  for (const char* lDirectory : {"PEFilesCache", "PEFilesCacheStaticInfo", "PEFilesCacheTemp"}) {
    std::error_code lIgnored;
    std::filesystem::remove_all(fWorkDirectory / lDirectory, lIgnored);
  }
}

void BenchCatalogue::RemoveRotatedLogs() {
  // The current file is <name>_<yyyymmdd>.log; a rotated one carries a second stamp after it.
  std::error_code lError;
  for (const auto& lEntry : std::filesystem::directory_iterator(InstanceLogDirectory(), lError)) {
    const std::string lStem = lEntry.path().stem().string();
    const size_t lLast = lStem.rfind('_');
    // Tells the files apart by the length after the last underscore: the current file has the 8
    // characters of yyyymmdd there and stays, a rotated one has 17.
    if (lLast == std::string::npos || lStem.size() - lLast - 1 != 17 || lEntry.path().extension() != ".log") continue;
    std::error_code lIgnored;
    std::filesystem::remove(lEntry.path(), lIgnored);
  }
}

BenchCatalogue* UseCatalogue(benchmark::State& aState, BenchCatalogue& (*aCatalogue)()) {
  std::string lFailure;
  try {
    BenchCatalogue& lCatalogue = aCatalogue();
    lFailure = lCatalogue.MakeCurrent();
    // The catalogue is a function-local static, so the pointer stays valid after the return. If
    // its constructor throws, the next call tries to build it again.
    if (lFailure.empty()) return &lCatalogue;
  } catch (const std::exception& lError) {
    lFailure = lError.what();
  }
  aState.SkipWithError(lFailure.c_str());
  return nullptr;
}

}  // namespace promoe::bench
