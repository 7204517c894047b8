#include "host/ExportFrame.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "HostTestSupport.h"
#include "base/TextUtils.h"
#include "host/ResultEnvelope.h"

namespace promoe {
namespace {

// The flag decides the return code, 0 for true and -1 for false; the text is delivered as Result
// either way, as the LoadFailed case shows.
ExportAnswer Echo(const std::string& aInput) { return {true, aInput}; }
ExportAnswer LoadFailed(const std::string&) { return {false, "<Handle></Handle>"}; }
// The markup characters must come back unchanged in ErrorText, while Result must equal what the
// envelope builder makes of them.
ExportAnswer ThrowsMarkup(const std::string&) { throw std::runtime_error("bad <Line> & 'x'"); }
// An int has no what() to report, so these cases expect the text "Unknown error" instead.
ExportAnswer ThrowsNonStandard(const std::string&) { throw 42; }

struct FrameCall {
  int32_t fReturnCode;
  char16_t* fResult;
  char16_t* fErrorText;
};

FrameCall RunFrame(tkExportKind aKind, const char16_t* aInput, ExportOperation aOperation) {
  FrameCall lCall{0, nullptr, nullptr};
  lCall.fReturnCode = RunExport(aKind, aInput, &lCall.fResult, &lCall.fErrorText, aOperation);
  return lCall;
}

// Reads by the stored length and then frees, so it may be called once per string. "<NULL>" keeps a
// null pointer apart from an empty string.
std::string TakeText(char16_t* aText) {
  if (!aText) return "<NULL>";
  const std::string lText = Utf16ToUtf8(std::u16string_view(aText, ZR_SysStringLen(aText)));
  ZR_SysFreeString(aText);
  return lText;
}

TEST(ExportFrame, FailuresBecomeTheEnvelopeOfTheirKind) {
  const std::string lLog = test::ApplicationLogFile();
  struct Case {
    const char* fName;
    tkExportKind fKind;
    ExportOperation fOperation;
    int32_t fReturnCode;
    std::string fResult;
    std::string fErrorText;
  };
  // On failure a transaction repeats the bare message in ErrorText; a start call leaves ErrorText
  // NULL and reports through Result alone.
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
    const FrameCall lCall = RunFrame(lCase.fKind, u"", lCase.fOperation);
    EXPECT_EQ(lCall.fReturnCode, lCase.fReturnCode);
    EXPECT_EQ(TakeText(lCall.fResult), lCase.fResult);
    EXPECT_EQ(TakeText(lCall.fErrorText), lCase.fErrorText);
  }
}

TEST(ExportFrame, InputAndResultKeepEveryCharacter) {
  // The characters take 2, 3, 4 and 3 bytes in UTF-8, and the third is a surrogate pair in UTF-16,
  // so both conversions are exercised.
  const std::u16string lInput = u"<R a=\"\u00e9\u20ac\">\U0001F600 \u4e2d</R>";
  const FrameCall lCall = RunFrame(tkExportKind::ek_Transaction, lInput.c_str(), Echo);
  ASSERT_EQ(lCall.fReturnCode, 0);
  ASSERT_NE(lCall.fResult, nullptr);
  EXPECT_EQ(std::u16string(lCall.fResult, ZR_SysStringLen(lCall.fResult)), lInput);
  ZR_SysFreeString(lCall.fResult);
  EXPECT_EQ(lCall.fErrorText, nullptr);
}

TEST(ExportFrame, NullInputIsTheEmptyText) {
  // Echo returns what it was given, so a NULL Result with code 0 means the operation received an
  // empty text.
  const FrameCall lCall = RunFrame(tkExportKind::ek_Transaction, nullptr, Echo);
  EXPECT_EQ(lCall.fReturnCode, 0);
  EXPECT_EQ(lCall.fResult, nullptr);
}

TEST(ExportFrame, OutParametersAreClearedAtEntryAndMayBeNull) {
  // Stale values must be overwritten without being freed: they are not system strings.
  char16_t lStale[] = u"stale";
  char16_t* lResult = lStale;
  char16_t* lErrorText = lStale;
  EXPECT_EQ(RunExport(tkExportKind::ek_Transaction, u"", &lResult, &lErrorText, Echo), 0);
  EXPECT_EQ(lResult, nullptr);
  EXPECT_EQ(lErrorText, nullptr);

  // Without out parameters the return code is the only channel left, for a failure as well as for
  // a success with text.
  EXPECT_EQ(RunExport(tkExportKind::ek_Transaction, u"x", nullptr, nullptr, ThrowsMarkup), -1);
  EXPECT_EQ(RunExport(tkExportKind::ek_Start, u"x", nullptr, nullptr, Echo), 0);
}

// The document answers are written into the frame's sink piece by piece, as the writer hands them on:
// here a character at a time.
bool WritesInPieces(const std::string& aInput, TextSink& aAnswer) {
  size_t lStart = 0;
  for (size_t i = 1; i <= aInput.size(); ++i) {
    if (i < aInput.size() && (static_cast<unsigned char>(aInput[i]) & 0xC0) == 0x80) continue;
    aAnswer.Write(std::string_view(aInput).substr(lStart, i - lStart));
    lStart = i;
  }
  return true;
}
bool WritesAndThrows(const std::string&, TextSink& aAnswer) {
  // These open tags would show up in Result if the frame kept what was written before the throw.
  aAnswer.Write("<PromoDocument><Lines>");
  throw std::runtime_error("no more memory");
}
bool WritesAndFails(const std::string&, TextSink& aAnswer) {
  aAnswer.Write("<Handle></Handle>");
  return false;
}

TEST(ExportFrame, AWrittenAnswerBecomesOneStringOfItsExactLength) {
  const std::string lLog = test::ApplicationLogFile();
  const std::u16string lInput = u"<R>ab\u00e9\u20ac\U0001F600\u4e2dxyz</R>";
  // Long enough to outgrow the room the earlier answers of this thread leave.
  const std::u16string lLong = lInput + std::u16string(3 * 1000 * 1000, u'x');
  struct Case {
    const char* fName;
    // The case with u"" binds to a temporary, which the brace initialisation of the array keeps
    // alive as long as lCases.
    const std::u16string& fInput;
    ExportWriter fOperation;
    int32_t fReturnCode;
    std::u16string fResult;
  };
  const Case lCases[] = {
      {"every character kept", lInput, WritesInPieces, 0, lInput},
      {"a long answer", lLong, WritesInPieces, 0, lLong},
      {"nothing written gives NULL", u"", WritesInPieces, 0, u"<NULL>"},
      {"what was written before a failure is dropped", lInput, WritesAndThrows, -1,
       Utf8ToUtf16(EnvelopeTransactionError("no more memory", lLog))},
      {"answer marked failed", lInput, WritesAndFails, -1, u"<Handle></Handle>"},
  };
  for (const Case& lCase : lCases) {
    SCOPED_TRACE(lCase.fName);
    FrameCall lCall{0, nullptr, nullptr};
    lCall.fReturnCode = RunExport(tkExportKind::ek_Transaction, lCase.fInput.c_str(), &lCall.fResult, &lCall.fErrorText,
                                  lCase.fOperation);
    EXPECT_EQ(lCall.fReturnCode, lCase.fReturnCode);
    const std::u16string lResult =
        lCall.fResult ? std::u16string(lCall.fResult, ZR_SysStringLen(lCall.fResult)) : u"<NULL>";
    EXPECT_EQ(lResult.size(), lCase.fResult.size());
    // Compared as a bool, so that a mismatch in the answer of three million characters does not
    // print both texts.
    EXPECT_TRUE(lResult == lCase.fResult);
    // The length does not count the terminator, so the index equal to the length is the NUL
    // itself.
    if (lCall.fResult) EXPECT_EQ(lCall.fResult[lResult.size()], u'\0') << "the string ends with a NUL";
    ZR_SysFreeString(lCall.fResult);
    ZR_SysFreeString(lCall.fErrorText);
  }
}

}  // namespace
}  // namespace promoe
