#pragma once

namespace promoe::bench {

// Measures and prints the table of the performance targets (BENCHMARKS.md): APPLYPROMO against
// the pugixml floor at each trace level, two threads against one with a pugixml-only control, the
// lines dropped at full trace, and OPEN of 5,000 and 20,000 definitions from cache files and from
// the simulator with resident memory. Every figure is a ratio or a count measured in this process:
// engine and floor alternate in short rounds on the same worker threads, and each ratio is the
// median of the rounds. Answers the process exit code.
int PrintPerformanceTable();

// For an instruction profiler: aCalls evaluations of the table's basket at EngineTrace aLevel, each
// followed by a pugixml round trip of the answer (PugixmlRoundTrip, never inlined), so that
// valgrind --tool=callgrind --toggle-collect=APPLYPROMO (or '*PugixmlRoundTrip*') counts one of the
// two. Answers the process exit code.
int RunProfileCalls(const char* aLevel, int aCalls);

}  // namespace promoe::bench
