#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "ZRIN_PROMOE_10.h"

namespace promoe::test {

using tExportFunction = int32_t (*)(const char16_t*, char16_t**, char16_t**);

// An export's answer in UTF-8; the system strings are freed with ZR_SysFreeString.
struct tCallResult {
  int32_t fReturnCode = 0;
  bool fResultNull = true;
  bool fErrorTextNull = true;
  std::string fResult;
  std::string fErrorText;
};

// Calls an export as a host does; aInput nullptr passes a NULL Input.
tCallResult Call(tExportFunction aFunction, const char* aInput);
inline tCallResult Call(tExportFunction aFunction, const std::string& aInput) {
  return Call(aFunction, aInput.c_str());
}

// The keys of a Parameters document, in order.
using tParameterKeys = std::vector<std::pair<std::string, std::string>>;
// The four required keys plus NrPastDaysLoaded and NrRetry, for store S001.
tParameterKeys DefaultKeys();
// Replaces the value of aName, or appends the key.
tParameterKeys WithKey(tParameterKeys aKeys, const std::string& aName, const std::string& aValue);
tParameterKeys WithoutKey(tParameterKeys aKeys, const std::string& aName);
std::string ParametersXml(const tParameterKeys& aKeys);

std::string ApplicationLogFile();
// The examples folder of the source tree.
std::filesystem::path ExamplesDirectory();
std::string ReadFile(const std::filesystem::path& aPath);

// Each test runs in a fresh temporary current directory with no engine instance and no recorded
// platform failure; the working directories of the library land there. Restored after the test.
class HostFixture : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
  // OPEN with the default keys; fails the test when OPEN does not answer 0.
  void OpenDefault();

  std::filesystem::path fPreviousDirectory;
  std::filesystem::path fDirectory;
};

}  // namespace promoe::test
