#include "HostTestSupport.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "base/DateTime.h"
#include "base/TextUtils.h"
#include "base/tZR_Application.h"
#include "host/HostState.h"
#include "host/kIN_PROMOE.h"

namespace promoe::test {

namespace {

std::string Take(char16_t* aText, bool& aNull) {
  aNull = aText == nullptr;
  if (!aText) return std::string();
  const std::string lText = Utf16ToUtf8(std::u16string_view(aText, ZR_SysStringLen(aText)));
  ZR_SysFreeString(aText);
  return lText;
}

}  // namespace

tCallResult Call(tExportFunction aFunction, const char* aInput) {
  const std::u16string lInput = aInput ? Utf8ToUtf16(aInput) : std::u16string();
  char16_t* lResult = nullptr;
  char16_t* lErrorText = nullptr;
  tCallResult lCall;
  lCall.fReturnCode = aFunction(aInput ? lInput.c_str() : nullptr, &lResult, &lErrorText);
  lCall.fResult = Take(lResult, lCall.fResultNull);
  lCall.fErrorText = Take(lErrorText, lCall.fErrorTextNull);
  return lCall;
}

tParameterKeys DefaultKeys() {
  return {{"MorbelinHost", "https://platform.test"},
          {"MorbelinEnvironment", "test"},
          {"MorbelinBearer", "bearer-secret-0123456789"},
          {"Store", "S001"},
          {"NrPastDaysLoaded", "30"},
          {"NrRetry", "3"}};
}

tParameterKeys WithKey(tParameterKeys aKeys, const std::string& aName, const std::string& aValue) {
  const auto lKey = std::find_if(aKeys.begin(), aKeys.end(), [&](const auto& aKey) { return aKey.first == aName; });
  if (lKey != aKeys.end())
    lKey->second = aValue;
  else
    aKeys.emplace_back(aName, aValue);
  return aKeys;
}

tParameterKeys WithoutKey(tParameterKeys aKeys, const std::string& aName) {
  std::erase_if(aKeys, [&](const auto& aKey) { return aKey.first == aName; });
  return aKeys;
}

std::string ParametersXml(const tParameterKeys& aKeys) {
  std::string lXml = "<Driver><Parameters>";
  for (const auto& [lName, lValue] : aKeys) lXml += "<" + lName + ">" + lValue + "</" + lName + ">";
  return lXml + "</Parameters></Driver>";
}

std::string ApplicationLogFile() { return Application().GetLogFileName(); }

std::filesystem::path ExamplesDirectory() {
  if (const char* lFromTest = std::getenv("PROMOE_EXAMPLES")) return lFromTest;
  return std::filesystem::path(__FILE__).parent_path() / ".." / ".." / "examples";
}

std::string ReadFile(const std::filesystem::path& aPath) {
  std::ifstream lFile(aPath, std::ios::binary);
  std::ostringstream lText;
  lText << lFile.rdbuf();
  return lText.str();
}

void HostFixture::SetUp() {
  fPreviousDirectory = std::filesystem::current_path();
  std::string lTemplate = (std::filesystem::temp_directory_path() / "promoe_host_XXXXXX").string();
  ASSERT_NE(mkdtemp(lTemplate.data()), nullptr);
  fDirectory = lTemplate;
  std::filesystem::current_path(fDirectory);
  gPromoE.reset();
  LastMorbelinDownDateTime = DateTime();
}

void HostFixture::TearDown() {
  // The instance's log writes relative to the current directory: drop it before leaving.
  gPromoE.reset();
  LastMorbelinDownDateTime = DateTime();
  std::filesystem::current_path(fPreviousDirectory);
  std::filesystem::remove_all(fDirectory);
}

void HostFixture::OpenDefault() {
  const tCallResult lOpen = Call(OPEN, ParametersXml(DefaultKeys()));
  ASSERT_EQ(lOpen.fReturnCode, 0) << lOpen.fResult;
}

}  // namespace promoe::test
