/*
 * Builds the answers by plain concatenation, each ending in the element made by LogFileElement.
 * The start answers open with a Handle, filled only on success; the transaction error has none.
 */
#include "host/ResultEnvelope.h"

namespace promoe {

namespace {

// An empty path still gives the opening and closing tags, so the number of elements stays the
// same.
std::string LogFileElement(std::string_view aLogFile) {
  std::string lText = "<LogFileName>";
  lText += aLogFile;
  lText += "</LogFileName>";
  return lText;
}

}  // namespace

std::string EnvelopeSuccess(std::string_view aLogFile) {
  return "<Handle>1</Handle><Error>False</Error><ErrorText/>" + LogFileElement(aLogFile);
}

std::string EnvelopeLoadFailure(std::string_view aLogFile) {
  return "<Handle></Handle><Error>True</Error><ErrorText>LoadConfig Error</ErrorText>" + LogFileElement(aLogFile);
}

std::string EnvelopeStartError(std::string_view aMessage, std::string_view aLogFile) {
  std::string lText = "<Handle></Handle><Error>True</Error><ErrorText>";
  lText += aMessage;
  lText += "</ErrorText>";
  return lText + LogFileElement(aLogFile);
}

std::string EnvelopeTransactionError(std::string_view aMessage, std::string_view aLogFile) {
  std::string lText = "<Error>True</Error><ErrorText>";
  lText += aMessage;
  lText += "</ErrorText>";
  return lText + LogFileElement(aLogFile);
}

}  // namespace promoe
