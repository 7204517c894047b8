/*
 * Extracts the message part of log lines, in file order, skipping lines without a " - " separator.
 */
#include "support/LogMessages.h"

#include <fstream>

namespace promoe::test {

std::vector<std::string> ReadLogMessages(const std::string& aFileName) {
  std::ifstream lFile(aFileName);
  std::vector<std::string> lMessages;
  for (std::string lLine; std::getline(lFile, lLine);) {
    if (!lLine.empty() && lLine.back() == '\r') lLine.pop_back();
    // The first separator counts, so "x - a - b" yields "a - b".
    const size_t lSeparator = lLine.find(" - ");
    if (lSeparator != std::string::npos) lMessages.push_back(lLine.substr(lSeparator + 3));
  }
  return lMessages;
}

}  // namespace promoe::test
