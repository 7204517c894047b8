#include "BenchCatalogue.h"

#include <exception>
#include <system_error>

#include "HostExports.h"

namespace promoe::bench {

tBenchCatalogue* tBenchCatalogue::sCurrent = nullptr;

tBenchCatalogue::tBenchCatalogue(const std::string& aName, const std::vector<tSyntheticStore>& aStores,
                                 const tSyntheticShape& aShape, bool aRowSplit)
    : fScratch("promoe-bench-" + aName),
      fWorkDirectory(fScratch.Path() / "work"),
      fShape(aShape),
      fRowSplit(aRowSplit) {
  const std::filesystem::path lDataset = fScratch.Path() / "dataset";
  WriteSyntheticCatalogue(lDataset, aStores, aShape);
  std::filesystem::create_directories(fWorkDirectory);
  for (const tSyntheticStore& lStore : aStores) fStores += (fStores.empty() ? "" : ";") + lStore.fCode;
  fSimulator = std::make_unique<tPlatformSimChild>(lDataset);
}

tBenchCatalogue::~tBenchCatalogue() {
  if (sCurrent == this) sCurrent = nullptr;
}

tBenchCatalogue& tBenchCatalogue::Evaluation() {
  static tBenchCatalogue sEvaluation("evaluation", {{SyntheticStoreCode(50), 50}, {SyntheticStoreCode(200), 200}});
  return sEvaluation;
}

tBenchCatalogue& tBenchCatalogue::TraceCheck() {
  static tBenchCatalogue sTraceCheck("trace", {{SyntheticStoreCode(200), 200}});
  return sTraceCheck;
}

tBenchCatalogue& tBenchCatalogue::Large() {
  static tBenchCatalogue sLarge("load", {{SyntheticStoreCode(5000), 5000}});
  return sLarge;
}

tBenchCatalogue& tBenchCatalogue::Huge() {
  static tBenchCatalogue sHuge("huge", {{SyntheticStoreCode(20000), 20000}});
  return sHuge;
}

tBenchCatalogue& tBenchCatalogue::Giant() {
  static tBenchCatalogue sGiant("giant", {{SyntheticStoreCode(50000), 50000}});
  return sGiant;
}

tBenchCatalogue& tBenchCatalogue::Heavy() {
  static tBenchCatalogue sHeavy("heavy",
                                [] {
                                  std::vector<tSyntheticStore> lStores;
                                  for (int lCandidates : kHeavyDefinitions)
                                    lStores.push_back({SyntheticStoreCode(lCandidates), lCandidates});
                                  return lStores;
                                }(),
                                kHeavyShape, true);
  return sHeavy;
}

std::string tBenchCatalogue::Open() {
  std::filesystem::current_path(fWorkDirectory);
  const tExportResult lAnswer = CallExport(OPEN, OpenParameters());
  if (lAnswer.fReturnCode != 0 || lAnswer.fResult.find("<Error>False</Error>") == std::string::npos) {
    sCurrent = nullptr;
    return "OPEN failed in " + fWorkDirectory.string() + ": " + lAnswer.fResult;
  }
  sCurrent = this;
  return std::string();
}

std::string tBenchCatalogue::OpenParameters() const {
  return MakeOpenParameters(fSimulator->Url(), tPlatformSimChild::kToken, fStores, fEngineTrace, fRowSplit);
}

std::string tBenchCatalogue::MakeCurrent() { return sCurrent == this ? std::string() : Open(); }

void tBenchCatalogue::RemoveCacheFiles() {
  for (const char* lDirectory : {"PEFilesCache", "PEFilesCacheStaticInfo", "PEFilesCacheTemp"}) {
    std::error_code lIgnored;
    std::filesystem::remove_all(fWorkDirectory / lDirectory, lIgnored);
  }
}

void tBenchCatalogue::RemoveRotatedLogs() {
  // The current file is <name>_<yyyymmdd>.log; a rotated one carries a second stamp after it.
  std::error_code lError;
  for (const auto& lEntry : std::filesystem::directory_iterator(InstanceLogDirectory(), lError)) {
    const std::string lStem = lEntry.path().stem().string();
    const size_t lLast = lStem.rfind('_');
    if (lLast == std::string::npos || lStem.size() - lLast - 1 != 17 || lEntry.path().extension() != ".log") continue;
    std::error_code lIgnored;
    std::filesystem::remove(lEntry.path(), lIgnored);
  }
}

tBenchCatalogue* UseCatalogue(benchmark::State& aState, tBenchCatalogue& (*aCatalogue)()) {
  std::string lFailure;
  try {
    tBenchCatalogue& lCatalogue = aCatalogue();
    lFailure = lCatalogue.MakeCurrent();
    if (lFailure.empty()) return &lCatalogue;
  } catch (const std::exception& lError) {
    lFailure = lError.what();
  }
  aState.SkipWithError(lFailure.c_str());
  return nullptr;
}

}  // namespace promoe::bench
