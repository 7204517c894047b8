#pragma once

#include <functional>
#include <string>

#include "Workers.h"

namespace promoe::bench {

// The processor time of one APPLYPROMO of aInput over that of one pugixml round trip of aAnswer
// (the floor of the answer it gives), in aRounds rounds of about a quarter of a second each that
// alternate the two on the first worker; the median of the rounds. aAfterRound runs after each
// round (to remove the log files a full trace rotates away).
double ProcessorTimeOverFloor(Workers& aWorkers, const std::u16string& aInput, const std::string& aAnswer, int aRounds,
                              const std::function<void()>& aAfterRound);

}  // namespace promoe::bench
