#include "HostExports.h"

#include <string_view>

#include "base/TextUtils.h"

namespace promoe::bench {

namespace {

std::string TakeSystemString(char16_t* aText) {
  if (aText == nullptr) return std::string();
  std::string lText = Utf16ToUtf8(std::u16string_view(aText, ZR_SysStringLen(aText)));
  ZR_SysFreeString(aText);
  return lText;
}

}  // namespace

tExportResult CallExport(tExportFunction aFunction, const std::u16string& aInput) {
  char16_t* lResult = nullptr;
  char16_t* lErrorText = nullptr;
  tExportResult lAnswer;
  lAnswer.fReturnCode = aFunction(aInput.c_str(), &lResult, &lErrorText);
  lAnswer.fResult = TakeSystemString(lResult);
  lAnswer.fErrorText = TakeSystemString(lErrorText);
  return lAnswer;
}

tExportResult CallExport(tExportFunction aFunction, const std::string& aInput) {
  return CallExport(aFunction, Utf8ToUtf16(aInput));
}

std::string MakeOpenParameters(const std::string& aUrl, const std::string& aToken, const std::string& aStores) {
  return "<Driver><Parameters><MorbelinHost>" + aUrl +
         "</MorbelinHost><MorbelinEnvironment>bench</MorbelinEnvironment><MorbelinBearer>" + aToken +
         "</MorbelinBearer><Store>" + aStores +
         "</Store><NrPastDaysLoaded>30</NrPastDaysLoaded><NrRetry>0</NrRetry>"
         "<StartReloadDelaySec>86400</StartReloadDelaySec><InstanceName>BENCH</InstanceName>"
         "</Parameters></Driver>";
}

}  // namespace promoe::bench
