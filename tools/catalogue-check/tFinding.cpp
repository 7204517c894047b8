/*
 * Renders a finding as one line: severity, then place, then message.
 */
#include "tFinding.h"

namespace promoe::check {

std::string FormatFinding(const tFinding& aFinding) {
  return std::string(aFinding.fError ? "error: " : "warning: ") + aFinding.fWhere + ": " + aFinding.fMessage;
}

}  // namespace promoe::check
