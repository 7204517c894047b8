/*
 * Joins a finding's severity, place and message into one line, without a line break.
 */
#include "Finding.h"

namespace promoe::check {

std::string FormatFinding(const Finding& aFinding) {
  return std::string(aFinding.fError ? "error: " : "warning: ") + aFinding.fWhere + ": " + aFinding.fMessage;
}

}  // namespace promoe::check
