#pragma once

namespace promoe::bench {

// Measures and prints the scale tables (BENCHMARKS.md): the heavy workload (kHeavyShape, 200
// candidates, a 50-line basket, the row split on) at EngineTrace off and full, the series over
// 50 to 5,000 candidates and 10 to 1,000 lines at off, each as the engine's processor time over
// pugixml's on the answer it gives, with callgrind's instructions per call beside when valgrind is
// installed; OPEN of 5,000, 20,000 and 50,000 definitions from cache files with the peak resident
// memory during each; then the targets with how far each is. Answers the process exit code.
int PrintScaleTable();

}  // namespace promoe::bench
