/*
 * Prints how evaluation cost grows with definitions and basket lines, and how long large
 * catalogues take to open. Evaluate prints one row per combination and also returns its figures,
 * from which Run builds the closing table of targets. Evaluations share the heavy catalogue, which
 * is reopened only when the trace level changes, while each OPEN is measured in a process of its
 * own. A failed OPEN throws and ends the run with exit code 1.
 */
#include "ScaleTable.h"

#include <cstdio>
#include <exception>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "BenchCatalogue.h"
#include "FloorRatio.h"
#include "HeavyProfile.h"
#include "HostExports.h"
#include "OpenInFreshProcess.h"
#include "SyntheticBasket.h"
#include "SyntheticCatalogue.h"
#include "Workers.h"
#include "ZRIN_PROMOE_10.h"
#include "base/TextUtils.h"

namespace promoe::bench {

namespace {

constexpr int kRounds = 5;
constexpr int kHeavyCandidates = 200;
constexpr int kHeavyLines = 50;
// The last entry must stay 1000, since the target row labelled "1,000 / 50 lines" takes the last
// result of the series. The entry 50 equals kHeavyLines and reuses a result.
constexpr int kSeriesLines[] = {10, 50, 200, 1000};

std::string Format(const char* aFormat, double aValue) {
  char lText[64];
  std::snprintf(lText, sizeof lText, aFormat, aValue);
  return lText;
}

// A row of three columns: the figure, what was measured, and the counts or the target beside it.
void Row(const std::string& aFigure, const std::string& aMeasured, const std::string& aBeside) {
  std::printf("| %-58s | %-30s | %-48s |\n", aFigure.c_str(), aMeasured.c_str(), aBeside.c_str());
  std::fflush(stdout);
}

// One evaluation figure: the workload's time over its floor, the promotions its answer applies, and
// callgrind's counts when valgrind ran.
struct ScaleEvaluation {
  double fOverFloor = 0;
  int64_t fPromotions = 0;
  int64_t fAnswerBytes = 0;
  std::optional<InstructionsPerCall> fInstructions;
};

class ScaleTable {
 public:
  void Run() {
    std::printf(
        "\nHeavy workload: %d candidates over %d product clusters (each product in %d), 25 priority levels, "
        "row split on; processor time over the pugixml floor of each answer, %d rounds, medians\n\n",
        kHeavyCandidates, kHeavyShape.fProductClusters, kHeavyShape.fClustersPerProduct, kRounds);
    Row("Figure", "x floor (promotions, answer)", "per call: instructions vs floor's, mallocs");
    Row("---", "---", "---");
    // Full trace runs first and all later evaluations are at off, so the heavy catalogue changes
    // level only once.
    const ScaleEvaluation lFull = Evaluate("full", kHeavyCandidates, kHeavyLines);
    const ScaleEvaluation lOff = Evaluate("off", kHeavyCandidates, kHeavyLines);
    std::vector<ScaleEvaluation> lByDefinitions;
    // The case equal to the base figure is reused, not measured again, which also keeps its row
    // from being printed twice.
    for (int lCandidates : kHeavyDefinitions)
      lByDefinitions.push_back(lCandidates == kHeavyCandidates ? lOff : Evaluate("off", lCandidates, kHeavyLines));
    std::vector<ScaleEvaluation> lByLines;
    for (int lLines : kSeriesLines)
      lByLines.push_back(lLines == kHeavyLines ? lOff : Evaluate("off", kHeavyCandidates, lLines));
    OpenFromCache(BenchCatalogue::Large(), 5000);
    OpenFromCache(BenchCatalogue::Huge(), 20000);
    const FreshOpen lGiant = OpenFromCache(BenchCatalogue::Giant(), 50000);

    std::printf("\nTargets of the heavy workload\n\n");
    Row("Figure", "Measured", "Target");
    Row("---", "---", "---");
    Row("EngineTrace off, x floor", Format("%.1fx", lOff.fOverFloor), "<= 3x");
    Row("EngineTrace full, x floor (calling thread)", Format("%.1fx", lFull.fOverFloor), "<= 20x");
    // Each figure is already relative to the floor of its own answer, so growth that comes only
    // from a larger answer cancels out. With 3.0x at 5,000 definitions and 2.5x at 200 the row
    // shows 1.20.
    Row("5,000 / 200 definitions, off (ratio of the ratios)",
        Format("%.2f", lByDefinitions.back().fOverFloor / lOff.fOverFloor), "<= 1.5");
    Row("1,000 / 50 lines, off (ratio of the ratios)", Format("%.2f", lByLines.back().fOverFloor / lOff.fOverFloor),
        "<= 1.2");
    // The count is absent when valgrind did not run; the row is then printed with a note in place
    // of a number.
    Row("allocations per call at off (calls to malloc, callgrind)",
        lOff.fInstructions ? Format("%.0f", lOff.fInstructions->fEngineAllocations) : "(valgrind not run)", "< 1,000");
    Row("OPEN of 50,000 definitions from cache files (peak RSS)",
        Format("%.2f s", lGiant.fWall) + Format(" (%.0f MB)", lGiant.fPeakMb), "< 1 s, < 150 MB");
  }

 private:
  BenchCatalogue& Catalogue(const std::string& aLevel) {
    BenchCatalogue& lCatalogue = BenchCatalogue::Heavy();
    if (aLevel != fLevel) {
      lCatalogue.SetEngineTrace(aLevel);
      if (const std::string lFailure = lCatalogue.Open(); !lFailure.empty()) throw std::runtime_error(lFailure);
      // Recorded only after OPEN succeeded, so a level that failed to open is not taken for the
      // current one.
      fLevel = aLevel;
    }
    return lCatalogue;
  }

  ScaleEvaluation Evaluate(const std::string& aLevel, int aCandidates, int aLines) {
    BenchCatalogue& lCatalogue = Catalogue(aLevel);
    const std::u16string lInput =
        Utf8ToUtf16(MakeApplyPromoInput(SyntheticStoreCode(aCandidates), aLines, kHeavyShape));
    const std::string lAnswer = CallExport(APPLYPROMO, lInput).fResult;
    ScaleEvaluation lEvaluation;
    // Counting starts at this element so that promotions named earlier in the answer are left out.
    // An answer without it counts as 0.
    const size_t lApplied = lAnswer.find("<PromosApplied>");
    lEvaluation.fPromotions =
        lApplied == std::string::npos ? 0 : CountOccurrences(lAnswer.substr(lApplied), "<Promotion>");
    lEvaluation.fAnswerBytes = static_cast<int64_t>(lAnswer.size());
    lEvaluation.fOverFloor =
        ProcessorTimeOverFloor(fWorkers, lInput, lAnswer, kRounds, [&lCatalogue] { lCatalogue.RemoveRotatedLogs(); });
    std::string lInstructions = "(valgrind not run)";
    lEvaluation.fInstructions = CountHeavyInstructions(aLevel, aCandidates, aLines);
    // Counts of 12,000,000 for the engine and 5,000,000 for the floor print as "12.00 M vs 5.00 M,
    // 2.4x".
    if (const std::optional<InstructionsPerCall>& lCounts = lEvaluation.fInstructions)
      lInstructions = Format("%.2f M", lCounts->fEngine / 1e6) + Format(" vs %.2f M", lCounts->fFloor / 1e6) +
                      Format(", %.1fx", lCounts->fEngine / lCounts->fFloor) +
                      Format("; %.0f mallocs", lCounts->fEngineAllocations);
    Row(aLevel + ", " + std::to_string(aCandidates) + " definitions, " + std::to_string(aLines) + " lines",
        Format("%.1fx", lEvaluation.fOverFloor) + " (" + std::to_string(lEvaluation.fPromotions) + ", " +
            Format("%.0f kB)", static_cast<double>(lEvaluation.fAnswerBytes) / 1024.0),
        lInstructions);
    return lEvaluation;
  }

  FreshOpen OpenFromCache(BenchCatalogue& aCatalogue, int aDefinitions) {
    const std::optional<FreshOpen> lOpen = OpenInFreshProcess(aCatalogue);
    // OpenInFreshProcess may have to open aCatalogue in this process to make its cache files, so
    // the heavy catalogue may no longer be the loaded one. Clearing the level, before the failure
    // check, makes the next call of Catalogue open it again.
    fLevel.clear();
    if (!lOpen) throw std::runtime_error("OPEN from cache files failed in " + aCatalogue.WorkDirectory().string());
    Row("OPEN of " + std::to_string(aDefinitions) + " definitions from cache files, a process of its own",
        Format("%.2f s", lOpen->fWall) + Format(", %.2f s processor", lOpen->fProcessor),
        Format("peak RSS %.0f MB", lOpen->fPeakMb));
    return *lOpen;
  }

  // The trace level at which the heavy catalogue was last opened. Empty means unknown and equals
  // no level name, so the first use opens it.
  std::string fLevel;
  // One thread is enough: the heavy workload is not measured for scaling over threads.
  Workers fWorkers{1};
};

}  // namespace

int PrintScaleTable() {
  try {
    ScaleTable().Run();
    return 0;
  } catch (const std::exception& lError) {
    std::fprintf(stderr, "scale table: %s\n", lError.what());
    return 1;
  }
}

}  // namespace promoe::bench
