/*
 * Sends UTF-8 text to a library export as UTF-16 and brings back its return code with both system
 * strings as UTF-8.
 */
#include "HostCall.h"

#include "base/TextUtils.h"

namespace promoe {

namespace {

// Takes over a system string: converts it and frees it.
std::string TakeSystemString(char16_t* aText) {
  if (!aText) return std::string();
  // The view points into the system string, so the text must be converted before the string is
  // freed.
  const std::string lText = Utf16ToUtf8(std::u16string_view(aText, ZR_SysStringLen(aText)));
  ZR_SysFreeString(aText);
  return lText;
}

}  // namespace

tHostAnswer CallExport(tExportFunction aFunction, const std::string& aInput) {
  const std::u16string lInput = Utf8ToUtf16(aInput);
  char16_t* lResult = nullptr;
  char16_t* lErrorText = nullptr;
  tHostAnswer lAnswer;
  lAnswer.fReturnCode = aFunction(lInput.c_str(), &lResult, &lErrorText);
  lAnswer.fResult = TakeSystemString(lResult);
  lAnswer.fErrorText = TakeSystemString(lErrorText);
  return lAnswer;
}

}  // namespace promoe
