/*
 * Compares the full text of the XML fragments that the four envelope functions return with literal
 * strings, so a changed element order or empty-element form fails even where an XML parser would
 * see no difference.
 */
#include "host/ResultEnvelope.h"

#include <gtest/gtest.h>

#include <string>

namespace promoe {
namespace {

TEST(ResultEnvelope, EachEnvelopeHasItsFixedFormAndInsertsTextsUnescaped) {
  const std::string lLog = "/var/log/pos/LogFiles/host & co.log";
  // Escaping would turn the < into &lt; and the & into &amp;, and an XML parser would turn CR LF
  // into LF; the expected texts hold this string as it is.
  const std::string lMessage = "Error in processing node Amount as currency.\r\n'1<2' & more";
  struct Case {
    const char* fName;
    std::string fEnvelope;
    std::string fExpected;
  };
  // Success writes <ErrorText/>, but an empty transaction message gives <ErrorText></ErrorText>.
  const Case lCases[] = {
      {"A success", EnvelopeSuccess(lLog),
       "<Handle>1</Handle><Error>False</Error><ErrorText/><LogFileName>" + lLog + "</LogFileName>"},
      {"B load failure", EnvelopeLoadFailure(lLog),
       "<Handle></Handle><Error>True</Error><ErrorText>LoadConfig Error</ErrorText><LogFileName>" + lLog +
           "</LogFileName>"},
      {"C start error", EnvelopeStartError(lMessage, lLog),
       "<Handle></Handle><Error>True</Error><ErrorText>" + lMessage + "</ErrorText><LogFileName>" + lLog +
           "</LogFileName>"},
      {"D transaction error", EnvelopeTransactionError(lMessage, lLog),
       "<Error>True</Error><ErrorText>" + lMessage + "</ErrorText><LogFileName>" + lLog + "</LogFileName>"},
      {"D with empty message", EnvelopeTransactionError("", ""),
       "<Error>True</Error><ErrorText></ErrorText><LogFileName></LogFileName>"},
  };
  for (const Case& lCase : lCases) {
    // Names the failing row, since all rows share one comparison.
    SCOPED_TRACE(lCase.fName);
    EXPECT_EQ(lCase.fEnvelope, lCase.fExpected);
  }
}

}  // namespace
}  // namespace promoe
