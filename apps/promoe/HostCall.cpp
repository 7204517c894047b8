#include "HostCall.h"

#include "base/TextUtils.h"

namespace promoe {

namespace {

// The exports' text unit: a BSTR's wchar_t on Windows, char16_t elsewhere; both hold UTF-16.
#if defined(_WIN32)
using SystemChar = OLECHAR;
#else
using SystemChar = char16_t;
#endif

// Takes over a system string: converts it and frees it.
std::string TakeSystemString(SystemChar* aText) {
  if (!aText) return std::string();
  char16_t* lUnits = reinterpret_cast<char16_t*>(aText);
  const std::string lText = Utf16ToUtf8(std::u16string_view(lUnits, ZR_SysStringLen(lUnits)));
  ZR_SysFreeString(lUnits);
  return lText;
}

}  // namespace

HostAnswer CallExport(ExportFunction aFunction, const std::string& aInput) {
  const std::u16string lInput = Utf8ToUtf16(aInput);
  SystemChar* lResult = nullptr;
  SystemChar* lErrorText = nullptr;
  HostAnswer lAnswer;
  lAnswer.fReturnCode = aFunction(reinterpret_cast<const SystemChar*>(lInput.c_str()), &lResult, &lErrorText);
  lAnswer.fResult = TakeSystemString(lResult);
  lAnswer.fErrorText = TakeSystemString(lErrorText);
  return lAnswer;
}

}  // namespace promoe
