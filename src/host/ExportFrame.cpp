#include "host/ExportFrame.h"

#include <exception>
#include <limits>
#include <stdexcept>
#include <string_view>

#include "ZRIN_PROMOE_10.h"
#include "base/TextUtils.h"
#include "base/tZR_Application.h"
#include "host/ResultEnvelope.h"
#include "host/SystemStringSink.h"

namespace promoe {

namespace {

std::u16string_view InputText(const char16_t* aInput) {
  return aInput ? std::u16string_view(aInput) : std::u16string_view();
}

// An empty text leaves the out-parameter NULL, as the host expects.
void Store(char16_t** aTarget, const std::string& aText) {
  if (!aTarget || aText.empty()) return;
  // Converted straight into the system string, without a UTF-16 copy of a large answer in between.
  const size_t lLength = Utf16Length(aText);
  if (lLength >= std::numeric_limits<uint32_t>::max() / sizeof(char16_t))
    throw std::length_error("Answer too long for a system string");
  *aTarget = ZR_SysAllocStringLen(nullptr, static_cast<uint32_t>(lLength));
  if (*aTarget) Utf8ToUtf16(aText, *aTarget);
}

// aRun(input) stores the answer in Result and tells whether the operation succeeded.
template <class Run>
int32_t RunFramed(tkExportKind aKind, const char16_t* aInput, char16_t** aResult, char16_t** aErrorText,
                  Run aRun) noexcept {
  if (aResult) *aResult = nullptr;
  if (aErrorText) *aErrorText = nullptr;
  // The outer block only guards the building of the failure answer itself (out of memory).
  try {
    std::string lMessage;
    try {
      return aRun(Utf16ToUtf8(InputText(aInput))) ? 0 : -1;
    } catch (const std::exception& e) {
      lMessage = e.what();
    } catch (...) {
      lMessage = "Unknown error";
    }
    const std::string lLogFile = Application().GetLogFileName();
    if (aKind == tkExportKind::ek_Start) {
      Store(aResult, EnvelopeStartError(lMessage, lLogFile));
    } else {
      Store(aResult, EnvelopeTransactionError(lMessage, lLogFile));
      Store(aErrorText, lMessage);
    }
  } catch (...) {
  }
  return -1;
}

}  // namespace

int32_t RunExport(tkExportKind aKind, const char16_t* aInput, char16_t** aResult, char16_t** aErrorText,
                  ExportOperation aOperation) noexcept {
  return RunFramed(aKind, aInput, aResult, aErrorText, [&](const std::string& aText) {
    const ExportAnswer lAnswer = aOperation(aText);
    Store(aResult, lAnswer.fResult);
    return lAnswer.fSuccess;
  });
}

int32_t RunExport(tkExportKind aKind, const char16_t* aInput, char16_t** aResult, char16_t** aErrorText,
                  ExportWriter aOperation) noexcept {
  return RunFramed(aKind, aInput, aResult, aErrorText, [&](const std::string& aText) {
    SystemStringSink lAnswer;
    const bool lSuccess = aOperation(aText, lAnswer);
    if (aResult) *aResult = lAnswer.Take();
    return lSuccess;
  });
}

}  // namespace promoe
