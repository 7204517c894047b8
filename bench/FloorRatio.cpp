/*
 * Expresses the cost of an evaluation as a multiple of a pugixml round trip of its answer, so the
 * figure depends less on the machine. Each job is run once to decide how often it repeats in a
 * round. Every round then times both jobs back to back on the same worker and keeps their ratio,
 * and the median ratio is returned.
 */
#include "FloorRatio.h"

#include <algorithm>
#include <vector>

#include "HostExports.h"
#include "Median.h"
#include "PugixmlFloor.h"

namespace promoe::bench {

namespace {

constexpr double kRoundSeconds = 0.25;

// How many repetitions of aJob fill a round, from one repetition's processor time.
int RepetitionsPerRound(Workers& aWorkers, const std::function<void()>& aJob) {
  aWorkers.Run(1, aJob);
  // A job of 5 ms gives 0.25 / 0.005 = 50 repetitions, and a job of 1 s still gets 3. The 1e-7
  // avoids a division by zero and caps the count at 2.5 million.
  return std::max(3, static_cast<int>(kRoundSeconds / std::max(aWorkers.LastProcessorSeconds(), 1e-7)));
}

// Processor seconds per repetition of aJob repeated aTimes on the first worker.
double ProcessorSecondsEach(Workers& aWorkers, int aTimes, const std::function<void()>& aJob) {
  aWorkers.Run(1, [aTimes, &aJob] {
    for (int lIndex = 0; lIndex < aTimes; ++lIndex) aJob();
  });
  return aWorkers.LastProcessorSeconds() / aTimes;
}

}  // namespace

double ProcessorTimeOverFloor(Workers& aWorkers, const std::u16string& aInput, const std::string& aAnswer, int aRounds,
                              const std::function<void()>& aAfterRound) {
  const std::function<void()> lEngine = [&aInput] { ApplyPromoOnce(aInput); };
  const std::function<void()> lFloor = [&aAnswer] { PugixmlRoundTrip(aAnswer); };
  const int lCalls = RepetitionsPerRound(aWorkers, lEngine);
  const int lFloors = RepetitionsPerRound(aWorkers, lFloor);
  std::vector<double> lRatios;
  for (int lRound = 0; lRound < aRounds; ++lRound) {
    const double lFloorSeconds = ProcessorSecondsEach(aWorkers, lFloors, lFloor);
    lRatios.push_back(ProcessorSecondsEach(aWorkers, lCalls, lEngine) / lFloorSeconds);
    aAfterRound();
  }
  return Median(lRatios);
}

}  // namespace promoe::bench
