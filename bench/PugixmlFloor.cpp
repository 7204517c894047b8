/*
 * Uses a pugixml parse and serialize of a text as the yardstick for the engine's time.
 * PugixmlRoundTripSeconds has Measure average it once per distinct text and keeps the result for
 * later calls.
 */
#include "PugixmlFloor.h"

#include <benchmark/benchmark.h>
#include <time.h>

#include <chrono>
#include <map>
#include <mutex>
#include <pugixml.hpp>

namespace promoe::bench {

namespace {

struct StringXmlWriter : pugi::xml_writer {
  std::string fText;
  // Appends, because pugixml may hand over the text in several pieces.
  void write(const void* aData, size_t aSize) override { fText.append(static_cast<const char*>(aData), aSize); }
};

JobSeconds Measure(const std::string& aText) {
  using Clock = std::chrono::steady_clock;
  const Clock::time_point lStart = Clock::now();
  const double lCpuStart = ThreadCpuSeconds();
  int64_t lRounds = 0;
  Clock::duration lElapsed{};
  do {
    PugixmlRoundTrip(aText);
    ++lRounds;
    // Checked after each pass, so the count is at least 1 and the division is defined: passes of
    // 30 ms stop after 4, at 120 ms.
    lElapsed = Clock::now() - lStart;
  } while (lElapsed < std::chrono::milliseconds(100));
  const double lCount = static_cast<double>(lRounds);
  return {std::chrono::duration<double>(lElapsed).count() / lCount, (ThreadCpuSeconds() - lCpuStart) / lCount};
}

}  // namespace

void PugixmlRoundTrip(const std::string& aText) {
  pugi::xml_document lDocument;
  lDocument.load_buffer(aText.data(), aText.size());
  StringXmlWriter lWriter;
  lDocument.save(lWriter, "", pugi::format_raw);
  // Keeps the optimizer from discarding the work.
  benchmark::DoNotOptimize(lWriter.fText);
}

double ThreadCpuSeconds() {
  timespec lNow{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &lNow);
  return static_cast<double>(lNow.tv_sec) + static_cast<double>(lNow.tv_nsec) * 1e-9;
}

JobSeconds PugixmlRoundTripSeconds(const std::string& aText) {
  static std::mutex sLock;
  static std::map<std::string, JobSeconds> sFloors;
  // Held while measuring, so two threads never measure at once or repeat a text.
  std::lock_guard lGuard(sLock);
  const auto lKnown = sFloors.find(aText);
  if (lKnown != sFloors.end()) return lKnown->second;
  return sFloors.emplace(aText, Measure(aText)).first->second;
}

}  // namespace promoe::bench
