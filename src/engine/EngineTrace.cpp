/*
 * Maps the configured text to a trace level by exact comparison, so "Full" or "off " with a space
 * is refused.
 */
#include "engine/EngineTrace.h"

#include <stdexcept>
#include <string>

namespace promoe {

tkEngineTrace ParseEngineTrace(std::string_view aText) {
  if (aText.empty() || aText == "full") return tkEngineTrace::et_full;
  if (aText == "decisions") return tkEngineTrace::et_decisions;
  if (aText == "off") return tkEngineTrace::et_off;
  throw std::runtime_error("EngineTrace '" + std::string(aText) + "' is not one of full, decisions, off");
}

}  // namespace promoe
