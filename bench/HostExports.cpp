/*
 * Calls the engine's exports as a host would and takes ownership of the strings they return.
 * CallExport converts both strings to UTF-8 for callers that read them, while ApplyPromoOnce skips
 * the conversion so that timed loops do not pay for it. The remaining helpers count elements in an
 * answer and build the parameters of OPEN.
 */
#include "HostExports.h"

#include <benchmark/benchmark.h>

#include <string_view>

#include "base/TextUtils.h"

namespace promoe::bench {

namespace {

// Takes ownership of aText: it is freed here and must not be used afterwards. The length comes
// from the system string itself, not from a search for a terminator. Null gives an empty string.
std::string TakeSystemString(char16_t* aText) {
  if (aText == nullptr) return std::string();
  std::string lText = Utf16ToUtf8(std::u16string_view(aText, ZR_SysStringLen(aText)));
  ZR_SysFreeString(aText);
  return lText;
}

}  // namespace

ExportResult CallExport(ExportFunction aFunction, const std::u16string& aInput) {
  char16_t* lResult = nullptr;
  char16_t* lErrorText = nullptr;
  ExportResult lAnswer;
  // Both pointers start as null, so a string the export does not set comes out empty.
  lAnswer.fReturnCode = aFunction(aInput.c_str(), &lResult, &lErrorText);
  lAnswer.fResult = TakeSystemString(lResult);
  lAnswer.fErrorText = TakeSystemString(lErrorText);
  return lAnswer;
}

ExportResult CallExport(ExportFunction aFunction, const std::string& aInput) {
  return CallExport(aFunction, Utf8ToUtf16(aInput));
}

void ApplyPromoOnce(const std::u16string& aInput) {
  char16_t* lResult = nullptr;
  char16_t* lErrorText = nullptr;
  benchmark::DoNotOptimize(APPLYPROMO(aInput.c_str(), &lResult, &lErrorText));
  ZR_SysFreeString(lResult);
  ZR_SysFreeString(lErrorText);
}

int64_t CountOccurrences(const std::string& aText, const std::string& aPart) {
  int64_t lCount = 0;
  // The search resumes behind each match, so overlaps are not counted: "aa" occurs twice in
  // "aaaa". aPart must not be empty, or the search would never advance.
  for (size_t lAt = aText.find(aPart); lAt != std::string::npos; lAt = aText.find(aPart, lAt + aPart.size())) ++lCount;
  return lCount;
}

std::string MakeOpenParameters(const std::string& aUrl, const std::string& aToken, const std::string& aStores,
                               const std::string& aEngineTrace, bool aRowSplit) {
  // The values are inserted without escaping, so they must already be valid as XML text.
  return "<Driver><Parameters><MorbelinHost>" + aUrl +
         "</MorbelinHost><MorbelinEnvironment>bench</MorbelinEnvironment><MorbelinBearer>" + aToken +
         "</MorbelinBearer><Store>" + aStores +
         "</Store><NrPastDaysLoaded>30</NrPastDaysLoaded><NrRetry>0</NrRetry>"
         "<StartReloadDelaySec>86400</StartReloadDelaySec><InstanceName>BENCH</InstanceName>"
         "<LogDirectoryMaxSizeMB>100000</LogDirectoryMaxSizeMB>"
         "<EnableCartLineRowSplit>" +
         std::string(aRowSplit ? "1" : "0") + "</EnableCartLineRowSplit><EngineTrace>" + aEngineTrace +
         "</EngineTrace></Parameters></Driver>";
}

}  // namespace promoe::bench
