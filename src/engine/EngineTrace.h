#pragma once

#include <cstdint>
#include <string_view>

namespace promoe {

// How much of an evaluation the engine writes to its log (Parameters key EngineTrace).
enum class tkEngineTrace : uint8_t {
  // Every trace line: each candidate's walk over the lines, the use dictionaries, the benefit steps.
  // The default; a 50-line basket over 200 candidates writes tens of thousands of lines.
  et_full,
  // Per candidate only whether it applied and the first rule that stopped it, the applied records and
  // each benefit's result: enough to answer "why not" at a few lines per candidate.
  et_decisions,
  // No engine trace; the start-up, loader and error lines stay.
  et_off,
};

// "full", "decisions" or "off"; the empty text is the default, full. Throws std::runtime_error for any
// other text, naming it.
tkEngineTrace ParseEngineTrace(std::string_view aText);

}  // namespace promoe
