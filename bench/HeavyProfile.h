#pragma once

#include <optional>
#include <string>

namespace promoe::bench {

// For callgrind (valgrind --tool=callgrind --instr-atstart=no --separate-threads=yes): opens the
// heavy workload's catalogue with one store of aDefinitions candidates at EngineTrace aLevel,
// uninstrumented, then, instrumented, makes aCalls evaluations of its basket of aLines lines and dumps
// the counts as "engine", then aCalls pugixml round trips of the answer and dumps them as "floor".
// Answers the process exit code.
int RunHeavyProfile(const char* aLevel, int aDefinitions, int aLines, int aCalls);

// Instructions per call of the calling thread, the engine's and the floor's of its answer, and the
// engine's calls to malloc per call (operator new's among them).
struct InstructionsPerCall {
  double fEngine = 0;
  double fFloor = 0;
  double fEngineAllocations = 0;
};

// RunHeavyProfile of this program under callgrind; nothing when valgrind is not installed or the
// run fails.
std::optional<InstructionsPerCall> CountHeavyInstructions(const std::string& aLevel, int aDefinitions, int aLines);

}  // namespace promoe::bench
