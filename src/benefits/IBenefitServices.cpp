#include "benefits/IBenefitServices.h"

namespace promoe {

std::string& IBenefitServices::StartTraceLine(const std::string& aDocumentId) {
  // One buffer per thread: a line costs no allocation once the buffer has grown to the longest line.
  thread_local std::string tLine;
  tLine.clear();
  tLine += '[';
  tLine += aDocumentId;
  tLine += "] ";
  return tLine;
}

}  // namespace promoe
