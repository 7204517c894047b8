/*
 * Prints a table of engine timings, mostly as ratios to a pugixml round trip measured in the same
 * rounds on the same worker threads. Table::Run goes through the trace levels, then thread
 * scaling, dropped log lines and OPEN times, and each step prints its own rows. The steps share
 * one basket, one stored answer and one pair of workers. Log files are counted before the rotated
 * ones are removed, and a failed OPEN throws, which ends the run with exit code 1.
 */
#include "PerformanceTable.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <exception>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "BenchCatalogue.h"
#include "HostExports.h"
#include "LogBackpressure.h"
#include "Median.h"
#include "ProcessMemory.h"
#include "PugixmlFloor.h"
#include "SyntheticBasket.h"
#include "SyntheticCatalogue.h"
#include "Workers.h"
#include "ZRIN_PROMOE_10.h"
#include "base/TextUtils.h"

namespace promoe::bench {

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kRounds = 5;
constexpr int kLines = 50;
constexpr int kCandidates = 200;
// Split evenly over the threads, so it must divide by 2 for both runs to make the same number of
// calls: 300 on one thread, 150 on each of two.
constexpr int kDropCalls = 300;
// A round of the engine or of the floor lasts about this long.
constexpr double kRoundSeconds = 0.25;

double Seconds(Clock::duration aDuration) { return std::chrono::duration<double>(aDuration).count(); }

// Batches a job so that one hand-over to the workers covers many calls and its cost hardly shows
// in the time per call.
std::function<void()> Repeat(int aTimes, std::function<void()> aJob) {
  return [aTimes, aJob = std::move(aJob)] {
    for (int lIndex = 0; lIndex < aTimes; ++lIndex) aJob();
  };
}

// How many repetitions of aJob fill a round, from one timed repetition.
int RepetitionsPerRound(Workers& aWorkers, const std::function<void()>& aJob) {
  const double lOnce = aWorkers.Run(1, aJob);
  // A job of 4 ms gives 62 repetitions; one of 100 ms would give 2 and is raised to 3. The lower
  // bound of 1e-7 s avoids a division by zero and caps the count at about 2.5 million.
  return std::max(3, static_cast<int>(kRoundSeconds / std::max(lOnce, 1e-7)));
}

void Row(const std::string& aFigure, const std::string& aMeasured, const std::string& aTarget) {
  std::printf("| %-62s | %-40s | %-22s |\n", aFigure.c_str(), aMeasured.c_str(), aTarget.c_str());
  std::fflush(stdout);
}

// aFormat must take exactly one double. Text beyond 63 characters is cut.
std::string Format(const char* aFormat, double aValue) {
  char lText[64];
  std::snprintf(lText, sizeof lText, aFormat, aValue);
  return lText;
}

class Table {
 public:
  Table() : fInput(MakeApplyPromoInput(SyntheticStoreCode(kCandidates), kLines)), fInput16(Utf8ToUtf16(fInput)) {}

  void Run() {
    std::printf("APPLYPROMO: %d-line basket, %d candidates; %d rounds, medians; worker threads as a host's\n\n", kLines,
                kCandidates, kRounds);
    Row("Figure", "Measured", "Target");
    Row("---", "---", "---");
    // The full level comes first because the first call of Catalogue stores the answer that serves
    // as the floor at all levels.
    for (const char* lLevel : {"full", "decisions", "off"}) EngineAgainstFloor(lLevel);
    for (const char* lLevel : {"full", "off"}) TwoThreadsAgainstOne(lLevel);
    DroppedLines();
    for (BenchCatalogue& (*lCatalogue)() : {BenchCatalogue::Large, BenchCatalogue::Huge}) Open(lCatalogue());
  }

 private:
  // Sets the level and then opens again on each call, even when the level is unchanged. The answer
  // is fetched only once, so later levels are compared with the same text.
  BenchCatalogue& Catalogue(const std::string& aLevel) {
    BenchCatalogue& lCatalogue = BenchCatalogue::Evaluation();
    lCatalogue.SetEngineTrace(aLevel);
    if (const std::string lFailure = lCatalogue.Open(); !lFailure.empty()) throw std::runtime_error(lFailure);
    if (fAnswer.empty()) fAnswer = CallExport(APPLYPROMO, fInput16).fResult;
    return lCatalogue;
  }

  void EngineAgainstFloor(const std::string& aLevel) {
    BenchCatalogue& lCatalogue = Catalogue(aLevel);
    const auto lApply = [this] { ApplyPromoOnce(fInput16); };
    const auto lInputFloor = [this] { PugixmlRoundTrip(fInput); };
    const auto lAnswerFloor = [this] { PugixmlRoundTrip(fAnswer); };
    const int lCalls = RepetitionsPerRound(fWorkers, lApply);
    // Sized on the answer and used for the input floor too, whose rounds therefore last longer or
    // shorter than the target time. The figures stay comparable because each is divided by its own
    // count.
    const int lFloors = RepetitionsPerRound(fWorkers, lAnswerFloor);
    std::vector<double> lToAnswer;
    std::vector<double> lToInput;
    std::vector<double> lProcessorToAnswer;
    for (int lRound = 0; lRound < kRounds; ++lRound) {
      const double lInput = fWorkers.Run(1, Repeat(lFloors, lInputFloor)) / lFloors;
      const double lAnswer = fWorkers.Run(1, Repeat(lFloors, lAnswerFloor)) / lFloors;
      // LastProcessorSeconds belongs to the latest Run, so it has to be read before the next one
      // starts.
      const double lAnswerProcessor = fWorkers.LastProcessorSeconds() / lFloors;
      const double lEngine = fWorkers.Run(1, Repeat(lCalls, lApply)) / lCalls;
      const double lEngineProcessor = fWorkers.LastProcessorSeconds() / lCalls;
      // Both sides of a ratio come from the same round, so a slow spell of the machine affects
      // them together; the median then drops the odd round.
      lToAnswer.push_back(lEngine / lAnswer);
      lToInput.push_back(lEngine / lInput);
      lProcessorToAnswer.push_back(lEngineProcessor / lAnswerProcessor);
      // Done between rounds, outside the timed runs, so that full trace does not pile up files.
      lCatalogue.RemoveRotatedLogs();
    }
    const std::string lTarget = aLevel == "full" ? "<= 40x" : aLevel == "off" ? "<= 3x" : "";
    Row("APPLYPROMO, EngineTrace " + aLevel + ", x pugixml floor of answer / input (processor: answer)",
        Format("%.1fx", Median(lToAnswer)) + Format(" / %.1fx", Median(lToInput)) +
            Format(" (%.1fx)", Median(lProcessorToAnswer)),
        lTarget);
  }

  void TwoThreadsAgainstOne(const std::string& aLevel) {
    BenchCatalogue& lCatalogue = Catalogue(aLevel);
    // The log may already hold reports from earlier steps; this baseline is subtracted so that
    // only new drops count.
    const int64_t lDroppedBefore = Dropped(lCatalogue);
    const auto lApply = [this] { ApplyPromoOnce(fInput16); };
    const auto lFloor = [this] { PugixmlRoundTrip(fAnswer); };
    const int lCalls = RepetitionsPerRound(fWorkers, lApply);
    const int lFloors = RepetitionsPerRound(fWorkers, lFloor);
    std::vector<double> lEngine;
    std::vector<double> lControl;
    int64_t lCallsMade = 0;
    for (int lRound = 0; lRound < kRounds; ++lRound) {
      const double lOne = fWorkers.Run(1, Repeat(lCalls, lApply));
      const double lTwo = fWorkers.Run(2, Repeat(lCalls, lApply));
      // Each of two threads makes lCalls calls, twice the work of one, hence the factor 2. With
      // 0.25 s on one thread and 0.28 s on two the result is 1.79x; perfect scaling gives 2.00x.
      lEngine.push_back(2 * lOne / lTwo);
      // The same ratio for pugixml alone shows how far this machine scales without the engine.
      lControl.push_back(2 * fWorkers.Run(1, Repeat(lFloors, lFloor)) / fWorkers.Run(2, Repeat(lFloors, lFloor)));
      // One batch on a single thread plus one on each of two threads.
      lCallsMade += 3 * lCalls;
    }
    // The drop reports may stand in rotated files: they go only once counted.
    const int64_t lDropped = Dropped(lCatalogue) - lDroppedBefore;
    lCatalogue.RemoveRotatedLogs();
    Row("Two threads vs one, EngineTrace " + aLevel + " (pugixml control)",
        Format("%.2fx", Median(lEngine)) + Format(" (%.2fx)", Median(lControl)) +
            Format(", %.1f lines dropped/call", static_cast<double>(lDropped) / static_cast<double>(lCallsMade)),
        ">= 1.8x, 0 dropped");
  }

  void DroppedLines() {
    BenchCatalogue& lCatalogue = Catalogue("full");
    std::string lMeasured;
    for (int lThreads : {1, 2}) {
      const int64_t lBefore = Dropped(lCatalogue);
      const int64_t lLoggedBefore = LoggedLines(lCatalogue.InstanceLogDirectory());
      fWorkers.Run(lThreads, Repeat(kDropCalls / lThreads, [this] { ApplyPromoOnce(fInput16); }));
      // Dropped waits for the report first, so the lines are counted after that pause. Both counts
      // must precede the removal of the rotated files, which would take lines and reports with
      // them.
      const int64_t lDropped = Dropped(lCatalogue) - lBefore;
      const int64_t lLogged = LoggedLines(lCatalogue.InstanceLogDirectory()) - lLoggedBefore;
      lCatalogue.RemoveRotatedLogs();
      // Written and dropped lines add up to the total: 12 dropped and 88 written appear as "12 of
      // 100", with the two thread counts parted by a slash.
      lMeasured +=
          (lMeasured.empty() ? "" : " / ") + std::to_string(lDropped) + " of " + std::to_string(lLogged + lDropped);
    }
    Row("Log lines dropped over " + std::to_string(kDropCalls) + " calls at full trace, one / two threads", lMeasured,
        "0");
  }

  // The drops the log has reported: the report comes at most every five seconds, so wait for it.
  static int64_t Dropped(BenchCatalogue& aCatalogue) {
    std::this_thread::sleep_for(std::chrono::milliseconds(kBackpressureReportWaitMs));
    return ReportedDroppedLines(aCatalogue.InstanceLogDirectory());
  }

  void Open(BenchCatalogue& aCatalogue) {
    // Without cache files the first OPEN has to go to the simulator; the second one then loads
    // from the cache files.
    aCatalogue.RemoveCacheFiles();
    Clock::time_point lStart = Clock::now();
    std::string lFailure = aCatalogue.Open();
    const double lFromPlatform = Seconds(Clock::now() - lStart);
    // Read before the second OPEN, which would change it. Both memory figures are those of the
    // whole process, including what earlier steps still hold.
    const int64_t lPlatformResident = ReadProcessMemory().fResident;
    lStart = Clock::now();
    // Skipped when the first OPEN failed, so that its failure text is the one thrown.
    if (lFailure.empty()) lFailure = aCatalogue.Open();
    const double lFromCache = Seconds(Clock::now() - lStart);
    if (!lFailure.empty()) throw std::runtime_error(lFailure);
    const int64_t lCacheResident = ReadProcessMemory().fResident;
    const ExportResult lReport = CallExport(LOADEDDATA, std::string("<LoadedData/>"));
    // The row names the count that the engine reports as loaded, not the nominal size of the
    // catalogue.
    const int64_t lDefinitions = CountOccurrences(lReport.fResult, "<PromoDefinition><Code>");
    const auto Mb = [](int64_t aBytes) { return static_cast<double>(aBytes) / (1024.0 * 1024.0); };
    Row("OPEN of " + std::to_string(lDefinitions) + " definitions from cache files (RSS)",
        Format("%.2f s", lFromCache) + Format(" (%.0f MB)", Mb(lCacheResident)), "< 2 s, < 400 MB (20,000)");
    Row("OPEN of " + std::to_string(lDefinitions) + " definitions from the simulator (RSS)",
        Format("%.2f s", lFromPlatform) + Format(" (%.0f MB)", Mb(lPlatformResident)), "< 10 s (5,000)");
  }

  // Must stay declared before fInput16, which is converted from it during construction.
  const std::string fInput;
  const std::u16string fInput16;
  std::string fAnswer;
  // Two threads are the most that a measurement here asks for.
  Workers fWorkers{2};
};

}  // namespace

int RunProfileCalls(const char* aLevel, int aCalls) {
  try {
    BenchCatalogue& lCatalogue = BenchCatalogue::Evaluation();
    lCatalogue.SetEngineTrace(aLevel);
    if (const std::string lFailure = lCatalogue.Open(); !lFailure.empty()) throw std::runtime_error(lFailure);
    // Input and answer are prepared once, outside the loop, so each pass repeats the same
    // evaluation and the same round trip.
    const std::u16string lInput = Utf8ToUtf16(MakeApplyPromoInput(SyntheticStoreCode(kCandidates), kLines));
    const std::string lAnswer = CallExport(APPLYPROMO, lInput).fResult;
    for (int lCall = 0; lCall < aCalls; ++lCall) {
      ApplyPromoOnce(lInput);
      PugixmlRoundTrip(lAnswer);
    }
    return 0;
  } catch (const std::exception& lError) {
    std::fprintf(stderr, "profile calls: %s\n", lError.what());
    return 1;
  }
}

int PrintPerformanceTable() {
  try {
    Table().Run();
    return 0;
  } catch (const std::exception& lError) {
    std::fprintf(stderr, "performance table: %s\n", lError.what());
    return 1;
  }
}

}  // namespace promoe::bench
