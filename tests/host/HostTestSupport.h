#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "ZRIN_PROMOE_10.h"
#include "instance/WSSManagerStart.h"
#include "support/PlatformSimProcess.h"

namespace promoe::test {

using ExportFunction = int32_t (*)(const char16_t*, char16_t**, char16_t**);

// An export's answer in UTF-8; the system strings are freed with ZR_SysFreeString.
struct CallResult {
  int32_t fReturnCode = 0;
  bool fResultNull = true;
  bool fErrorTextNull = true;
  std::string fResult;
  std::string fErrorText;
};

// Calls an export as a host does; aInput nullptr passes a NULL Input.
CallResult Call(ExportFunction aFunction, const char* aInput);
inline CallResult Call(ExportFunction aFunction, const std::string& aInput) { return Call(aFunction, aInput.c_str()); }
// The same with the UTF-16 text as it stands, lone surrogates included.
CallResult Call(ExportFunction aFunction, const std::u16string& aInput);

// The keys of a Parameters document, in order.
using ParameterKeys = std::vector<std::pair<std::string, std::string>>;
// The four required keys plus NrPastDaysLoaded and NrRetry (0), for store S001, with a platform
// address on which nothing listens: a load fails at once.
ParameterKeys DefaultKeys();
// Replaces the value of aName, or appends the key.
ParameterKeys WithKey(ParameterKeys aKeys, const std::string& aName, const std::string& aValue);
ParameterKeys WithoutKey(ParameterKeys aKeys, const std::string& aName);
std::string ParametersXml(const ParameterKeys& aKeys);

std::string ApplicationLogFile();
// A sample basket of examples/baskets wrapped as APPLYPROMO input.
std::string SampleBasketInput(const std::string& aName);
// A sample request of examples/requests wrapped as the input of its export.
std::string SampleRequestInput(const std::string& aName);
// A copy of the sample chain in aDirectory with the weekend fruit discount raised from 15% to 30%.
std::filesystem::path WriteChangedSampleChain(const std::filesystem::path& aDirectory);
// Which catalogue the instance serves: none (no instance, or one whose load failed), the sample chain,
// or the copy of WriteChangedSampleChain, told by the rate of the weekend fruit discount.
enum class tkCatalogue { None, Earlier, New };
const char* Name(tkCatalogue aCatalogue);
tkCatalogue Served();
// The examples folder of the source tree.
std::filesystem::path ExamplesDirectory();
std::string ReadFile(const std::filesystem::path& aPath);

// Whether aPart occurs in aText (log lines, envelopes).
inline bool Contains(const std::string& aText, const std::string& aPart) {
  return aText.find(aPart) != std::string::npos;
}

// What the process holds: its threads, its open descriptors, its resident memory.
size_t ThreadCount();
size_t DescriptorCount();
size_t ResidentBytes();
// The reload managers connected to the simulator's notification service, and the services each holds.
std::vector<size_t> SubscribedConnections(const PlatformSimChildProcess& aSim);

// The reload timing the fixture installs: the random delay is fRandomSeconds (0 unless a test sets
// it), and the wait before the load is recorded, not waited.
struct RecordedTiming {
  std::mutex fLock;
  int32_t fRandomSeconds = 0;
  std::vector<int32_t> fRandomLimits;              // the limits the reloads drew from
  std::vector<std::chrono::milliseconds> fSleeps;  // the waits the reloads asked for
};

// The reload managers OPEN asked for; the fixture records them instead of connecting.
struct RecordedManagers {
  std::mutex fLock;
  std::vector<WSSManagerStart> fStarts;
};

// Each test runs in a fresh temporary current directory with no engine instance, no recorded
// platform failure and no programmed reload; the working directories of the library land there.
// The background work of the test is waited for, and a real reload manager it started is stopped,
// before the directory is restored.
class HostFixture : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
  // Starts the simulator on the empty dataset (or aDataDirectory) with a fresh journal.
  PlatformSimChildProcess& StartSim();
  PlatformSimChildProcess& StartSim(const std::filesystem::path& aDataDirectory);
  // The default keys on the running simulator: its address, token and environment.
  ParameterKeys SimKeys() const;
  // OPEN of the empty catalogue of a simulator; fails the test when OPEN does not answer 0.
  void OpenDefault();
  // Waits until the reports, the reloads and the reload manager's start have ended.
  static void WaitForBackgroundWork();
  // Every instance log line of the test so far: waits for the background work and drops the
  // current instance, whose writer then flushes.
  std::string ReadInstanceLogs();
  // The lifecycle records the simulator received: action records (of aAction, or all), parsed, and
  // the raw texts of the server-state patches, in arrival order.
  std::vector<nlohmann::json> Actions(const std::string& aAction = "") const;
  std::vector<std::string> ActionTexts(const std::string& aAction) const;
  std::vector<std::string> ServerStates() const;

  std::filesystem::path fPreviousDirectory;
  std::filesystem::path fDirectory;
  std::unique_ptr<PlatformSimChildProcess> fSim;
  std::shared_ptr<RecordedTiming> fTiming = std::make_shared<RecordedTiming>();
  std::shared_ptr<RecordedManagers> fManagers = std::make_shared<RecordedManagers>();
};

}  // namespace promoe::test
