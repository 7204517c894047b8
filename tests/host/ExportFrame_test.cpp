/*
 * Exercises RunExport, the frame that turns an operation on UTF-8 text into a call with UTF-16
 * input, a return code and two output strings. Small operations that echo, report failure or throw
 * are passed in, and the tests look at what comes out for each export kind. Strings handed back
 * belong to the caller and must be released with ZR_SysFreeString, which TakeText does for most
 * checks.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "HostTestSupport.h"
#include "base/TextUtils.h"
#include "host/ExportFrame.h"
#include "host/ResultEnvelope.h"

namespace promoe {
namespace {

tExportAnswer Echo(const std::string& aInput) { return {true, aInput}; }
tExportAnswer LoadFailed(const std::string&) { return {false, "<Handle></Handle>"}; }
// The message holds characters that are special in XML, so the envelope and the plain error text
// can be told apart.
tExportAnswer ThrowsMarkup(const std::string&) { throw std::runtime_error("bad <Line> & 'x'"); }
// An int is not a std::exception, so the frame has no message to read and must report its fixed
// text.
tExportAnswer ThrowsNonStandard(const std::string&) { throw 42; }

struct tFrameCall {
  int32_t fReturnCode;
  char16_t* fResult;
  char16_t* fErrorText;
};

// Both outputs start as null, so a non-null pointer afterwards was set by RunExport.
tFrameCall RunFrame(tkExportKind aKind, const char16_t* aInput, tExportOperation aOperation) {
  tFrameCall lCall{0, nullptr, nullptr};
  lCall.fReturnCode = RunExport(aKind, aInput, &lCall.fResult, &lCall.fErrorText, aOperation);
  return lCall;
}

// Frees the string after copying it, so call it once for each pointer. The marker keeps a null
// pointer distinct from an allocated empty string.
std::string TakeText(char16_t* aText) {
  if (!aText) return "<NULL>";
  const std::string lText = Utf16ToUtf8(std::u16string_view(aText, ZR_SysStringLen(aText)));
  ZR_SysFreeString(aText);
  return lText;
}

// The kind decides where a failure is told: a start export leaves the error text null and uses
// only the envelope, while a transaction export fills both. An operation that returns a failed
// answer keeps its own result instead of getting an envelope.
TEST(ExportFrame, FailuresBecomeTheEnvelopeOfTheirKind) {
  const std::string lLog = test::ApplicationLogFile();
  struct Case {
    const char* fName;
    tkExportKind fKind;
    tExportOperation fOperation;
    int32_t fReturnCode;
    std::string fResult;
    std::string fErrorText;
  };
  const Case lCases[] = {
      {"start, standard exception", tkExportKind::ek_Start, ThrowsMarkup, -1,
       EnvelopeStartError("bad <Line> & 'x'", lLog), "<NULL>"},
      {"transaction, standard exception", tkExportKind::ek_Transaction, ThrowsMarkup, -1,
       EnvelopeTransactionError("bad <Line> & 'x'", lLog), "bad <Line> & 'x'"},
      {"start, other exception", tkExportKind::ek_Start, ThrowsNonStandard, -1,
       EnvelopeStartError("Unknown error", lLog), "<NULL>"},
      {"transaction, other exception", tkExportKind::ek_Transaction, ThrowsNonStandard, -1,
       EnvelopeTransactionError("Unknown error", lLog), "Unknown error"},
      {"answer marked failed", tkExportKind::ek_Start, LoadFailed, -1, "<Handle></Handle>", "<NULL>"},
      {"empty answer gives NULL", tkExportKind::ek_Transaction, Echo, 0, "<NULL>", "<NULL>"},
  };
  for (const Case& lCase : lCases) {
    SCOPED_TRACE(lCase.fName);
    const tFrameCall lCall = RunFrame(lCase.fKind, u"", lCase.fOperation);
    EXPECT_EQ(lCall.fReturnCode, lCase.fReturnCode);
    EXPECT_EQ(TakeText(lCall.fResult), lCase.fResult);
    EXPECT_EQ(TakeText(lCall.fErrorText), lCase.fErrorText);
  }
}

TEST(ExportFrame, InputAndResultKeepEveryCharacter) {
  // Covers two-byte, three-byte and four-byte UTF-8. U+1F600 takes two UTF-16 units, so converting
  // unit by unit would damage it.
  const std::u16string lInput = u"<R a=\"\u00e9\u20ac\">\U0001F600 \u4e2d</R>";
  const tFrameCall lCall = RunFrame(tkExportKind::ek_Transaction, lInput.c_str(), Echo);
  ASSERT_EQ(lCall.fReturnCode, 0);
  ASSERT_NE(lCall.fResult, nullptr);
  EXPECT_EQ(std::u16string(lCall.fResult, ZR_SysStringLen(lCall.fResult)), lInput);
  ZR_SysFreeString(lCall.fResult);
  EXPECT_EQ(lCall.fErrorText, nullptr);
}

TEST(ExportFrame, NullInputIsTheEmptyText) {
  const tFrameCall lCall = RunFrame(tkExportKind::ek_Transaction, nullptr, Echo);
  EXPECT_EQ(lCall.fReturnCode, 0);
  EXPECT_EQ(lCall.fResult, nullptr);
}

TEST(ExportFrame, OutParametersAreClearedAtEntryAndMayBeNull) {
  // Stale values must be overwritten without being freed: they are not system strings.
  char16_t lStale[] = u"stale";
  // Both outputs point at a local array, so freeing the old value at entry would be invalid.
  char16_t* lResult = lStale;
  char16_t* lErrorText = lStale;
  EXPECT_EQ(RunExport(tkExportKind::ek_Transaction, u"", &lResult, &lErrorText, Echo), 0);
  EXPECT_EQ(lResult, nullptr);
  EXPECT_EQ(lErrorText, nullptr);

  // With nowhere to put the envelope or message, the exception must still be contained and
  // reported by the return code.
  EXPECT_EQ(RunExport(tkExportKind::ek_Transaction, u"x", nullptr, nullptr, ThrowsMarkup), -1);
  EXPECT_EQ(RunExport(tkExportKind::ek_Start, u"x", nullptr, nullptr, Echo), 0);
}

}  // namespace
}  // namespace promoe
