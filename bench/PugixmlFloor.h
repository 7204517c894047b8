#pragma once

#include <string>

namespace promoe::bench {

// Seconds of one job, on the clock and on the calling thread's processor time.
struct JobSeconds {
  double fWall = 0;
  double fThreadCpu = 0;
};

// One parse and serialize of aText by pugixml: the job of the floor. Never inlined, so that an
// instruction profiler can count it by name.
[[gnu::noinline]] void PugixmlRoundTrip(const std::string& aText);

// Processor time the calling thread has used, in seconds.
double ThreadCpuSeconds();

// The floor of an evaluation: what pugixml alone takes to parse aText and serialize it again,
// averaged over enough repetitions to last a tenth of a second. Remembered per text.
JobSeconds PugixmlRoundTripSeconds(const std::string& aText);

}  // namespace promoe::bench
