/*
 * Checks how OPEN reads its parameters, what it refuses, and when an earlier platform failure
 * keeps it from loading. Tests that go through Call run the whole request and look at the return
 * code, the envelope and gPromoE. Tests that go through Instance build the object from the same
 * XML without a load and look at its options. The serving instance, the recorded failure time and
 * the log size bound are process-wide, so tests that make several OPEN calls set them back where
 * one call would affect the next.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <map>
#include <string>
#include <thread>

#include "HostTestSupport.h"
#include "base/DateTime.h"
#include "base/tZR_LogRetention.h"
#include "host/ResultEnvelope.h"
#include "instance/InstanceState.h"
#include "instance/OpenParameters.h"
#include "instance/kIN_PROMOE.h"

namespace promoe {
namespace {

using test::Call;
using test::CallResult;
using test::DefaultKeys;
using test::ParametersXml;
using test::WithKey;
using test::WithoutKey;

class OpenTest : public test::HostFixture {};

// Each case must fail with its own message inside the same envelope, so the test tells the
// refusals apart and not just that OPEN failed.
TEST_F(OpenTest, RefusedParametersFailWithEnvelopeCAndCreateNoInstance) {
  struct Case {
    const char* fName;
    std::string fInput;
    std::string fMessage;
  };
  // Absent keys fail in two ways: the host, environment, bearer and store keys are named in the
  // message, while an absent NrPastDaysLoaded reads as empty text and fails the integer
  // conversion. For NrRetry, 2147483647 + 1 attempts would not fit a signed 32-bit integer, so
  // 2147483646 is the largest value accepted. Numeric limits are checked after conversion: 0 is a
  // valid integer but still below the minimum of 1 for the timeout, line and megabyte keys.
  const Case lCases[] = {
      {"not XML", "MorbelinHost=x", "Parameters XML is not well-formed"},
      {"NULL-like empty text", "", "Parameters XML is not well-formed"},
      {"no Parameters child", "<Driver><Params/></Driver>", "Parameters node not found under the root element"},
      {"MorbelinHost missing", ParametersXml(WithoutKey(DefaultKeys(), "MorbelinHost")),
       "Parameters key MorbelinHost not found"},
      {"MorbelinEnvironment missing", ParametersXml(WithoutKey(DefaultKeys(), "MorbelinEnvironment")),
       "Parameters key MorbelinEnvironment not found"},
      {"MorbelinBearer missing", ParametersXml(WithoutKey(DefaultKeys(), "MorbelinBearer")),
       "Parameters key MorbelinBearer not found"},
      {"Store missing", ParametersXml(WithoutKey(DefaultKeys(), "Store")), "Parameters key Store not found"},
      {"NrRetry not an integer", ParametersXml(WithKey(DefaultKeys(), "NrRetry", "abc")),
       "'abc' is not a valid integer value"},
      {"NrRetry whose attempts overflow", ParametersXml(WithKey(DefaultKeys(), "NrRetry", "2147483647")),
       "NrRetry '2147483647' is too large: each request is tried NrRetry + 1 times, so NrRetry is at most 2147483646"},
      {"NrPastDaysLoaded absent", ParametersXml(WithoutKey(DefaultKeys(), "NrPastDaysLoaded")),
       "'' is not a valid integer value"},
      {"NrPastDaysLoaded with a space", ParametersXml(WithKey(DefaultKeys(), "NrPastDaysLoaded", "3 0")),
       "'3 0' is not a valid integer value"},
      {"StartReloadDelaySec not an integer", ParametersXml(WithKey(DefaultKeys(), "StartReloadDelaySec", "1h")),
       "'1h' is not a valid integer value"},
      {"LoadConfigTimeoutSec not an integer", ParametersXml(WithKey(DefaultKeys(), "LoadConfigTimeoutSec", "10m")),
       "'10m' is not a valid integer value"},
      {"LoadConfigTimeoutSec 0", ParametersXml(WithKey(DefaultKeys(), "LoadConfigTimeoutSec", "0")),
       "LoadConfigTimeoutSec must be at least 1 second: '0'"},
      {"store listed twice", ParametersXml(WithKey(DefaultKeys(), "Store", "S001;S002;S001")),
       "Store 'S001' is listed more than once in Store"},
      {"CartLineRowSplitMaxLines not an integer",
       ParametersXml(WithKey(DefaultKeys(), "CartLineRowSplitMaxLines", "many")),
       "'many' is not a valid integer value"},
      {"CartLineRowSplitMaxLines below 1", ParametersXml(WithKey(DefaultKeys(), "CartLineRowSplitMaxLines", "0")),
       "CartLineRowSplitMaxLines '0' is not a number of lines: at least 1"},
      {"LogDirectoryMaxSizeMB not an integer", ParametersXml(WithKey(DefaultKeys(), "LogDirectoryMaxSizeMB", "1GB")),
       "'1GB' is not a valid integer value"},
      {"LogDirectoryMaxSizeMB below 1", ParametersXml(WithKey(DefaultKeys(), "LogDirectoryMaxSizeMB", "0")),
       "LogDirectoryMaxSizeMB '0' is not a number of megabytes: at least 1"},
      {"EngineTrace unknown", ParametersXml(WithKey(DefaultKeys(), "EngineTrace", "Full")),
       "EngineTrace 'Full' is not one of full, decisions, off"},
  };
  for (const Case& lCase : lCases) {
    SCOPED_TRACE(lCase.fName);
    const CallResult lCall = Call(OPEN, lCase.fInput);
    EXPECT_EQ(lCall.fReturnCode, -1);
    // The envelope has to start at position 0 with an empty handle; the message itself may stand
    // anywhere after that.
    EXPECT_EQ(lCall.fResult.rfind("<Handle></Handle><Error>True</Error><ErrorText>", 0), 0u) << lCall.fResult;
    EXPECT_NE(lCall.fResult.find(lCase.fMessage), std::string::npos) << lCall.fResult;
    // The failure is told in the result text alone, and the separate error text stays null.
    EXPECT_TRUE(lCall.fErrorTextNull);
    EXPECT_EQ(gPromoE, nullptr);
  }
}

// The repeated store S009 makes the second OPEN fail on its parameters, while an instance already
// serves. Comparing pointers shows that the very same object stays, not an equal copy, and the
// empty temporary directory shows that the refused call left nothing there.
TEST_F(OpenTest, FailedOpenKeepsThePreviousInstance) {
  OpenDefault();
  const std::shared_ptr<kIN_PROMOE> lFirst = gPromoE;
  const CallResult lCall = Call(OPEN, ParametersXml(WithKey(DefaultKeys(), "Store", "S009;S009")));
  EXPECT_EQ(lCall.fReturnCode, -1);
  EXPECT_EQ(gPromoE, lFirst);
  EXPECT_TRUE(std::filesystem::is_empty("PEFilesCacheTemp"));
}

// The instance as OPEN builds it, without loading.
std::unique_ptr<kIN_PROMOE> Instance(const test::ParameterKeys& aKeys) {
  // The keys pass through the XML text and ReadOpenParameters, so the parsing rules apply here as
  // well. The caller owns the instance, and dropping the pointer destroys it.
  return std::make_unique<kIN_PROMOE>(ReadOpenParameters(ParametersXml(aKeys)), false);
}

TEST_F(OpenTest, InstanceHasItsDirectoriesAndStartLines) {
  std::unique_ptr<kIN_PROMOE> lInstance = Instance(WithKey(DefaultKeys(), "CumulativeLogicOnBenefit", "1"));
  for (const char* lDirectory : {"PEFilesCache", "PEFilesCacheStaticInfo", "PEFilesCacheTemp"}) {
    SCOPED_TRACE(lDirectory);
    EXPECT_TRUE(std::filesystem::is_directory(lDirectory));
  }
  // The GUID and the log file name are copied out while the instance lives, because its logger
  // cannot be asked after the reset below.
  const std::string lGuid = lInstance->Logger().GuidText();
  EXPECT_TRUE(std::filesystem::is_directory("PEFilesCacheTemp/PE_Instance_" + lGuid));
  const std::filesystem::path lLogFile = lInstance->Logger().FileName();
  lInstance.reset();  // flushes the instance log
  EXPECT_EQ(lLogFile.parent_path(), std::filesystem::current_path() / "LogFiles" / "PromoEngine");
  EXPECT_EQ(lLogFile.filename().string().rfind("kIN_PROMOE_", 0), 0u);
  // Reading has to follow the reset, since the DESTROY line is among the expected parts and is
  // written only when the instance goes.
  const std::string lLog = test::ReadFile(lLogFile);
  // The literals are wrapped in std::string so that the braced list has one element type; the
  // first part is one already through its concatenation with the GUID.
  for (const std::string& lPart :
       {" - " + lGuid + " - ***** START ***** [", std::string("Server: http://127.0.0.1:9\r\n"),
        std::string("Store: S001\r\n"), std::string("UseCacheFiles: 0\r\n"),
        std::string("CumulativeLoginOnBenefit: 1\r\n"), std::string("***** DESTROY *****")}) {
    SCOPED_TRACE(lPart);
    EXPECT_NE(lLog.find(lPart), std::string::npos);
  }
  // The whole log is searched, so no start line that prints parameters may carry this text.
  EXPECT_EQ(lLog.find("bearer-secret"), std::string::npos);
}

TEST_F(OpenTest, StoreListEndsAtTheFirstEmptyItemAndItemsAreNotTrimmed) {
  struct Case {
    const char* fStore;
    std::map<std::string, std::string> fExpected;
  };
  // An empty item ends the list without an error: in S001;S002;;S003 the item between the two
  // semicolons is empty, so S003 is dropped, and in ;S001 the first item is empty, so no store
  // remains. The space in " S002" stays part of the code. The mapped values are empty because
  // nothing has been loaded.
  const Case lCases[] = {
      {"S001", {{"S001", ""}}},
      {"S001;S002;;S003", {{"S001", ""}, {"S002", ""}}},
      {"S001; S002;", {{"S001", ""}, {" S002", ""}}},
      {";S001", {}},
      {"", {}},
  };
  for (const Case& lCase : lCases) {
    SCOPED_TRACE(lCase.fStore);
    EXPECT_EQ(Instance(WithKey(DefaultKeys(), "Store", lCase.fStore))->Engine().ManagedStores(), lCase.fExpected);
  }
}

// A chain's whole store list is read in one pass; the bound only catches a walk of the text per code,
// which takes minutes at this size.
TEST_F(OpenTest, StoreListOfAWholeChainIsReadAtOnce) {
  constexpr int kStores = 200000;
  std::string lStore;
  // Starting at 1000000 gives every code seven digits, from S1000000 to S1199999, with no
  // separator before the first, as a leading one would end the list at once.
  for (int i = 0; i < kStores; ++i) lStore += (i == 0 ? "S" : ";S") + std::to_string(1000000 + i);
  const auto lStart = std::chrono::steady_clock::now();
  const auto lInstance = Instance(WithKey(DefaultKeys(), "Store", lStore));
  EXPECT_LT(std::chrono::steady_clock::now() - lStart, std::chrono::seconds(30));
  // The full count shows that no code was lost or merged, and the last code below shows that the
  // walk reached the end of the text.
  EXPECT_EQ(lInstance->Engine().ManagedStores().size(), static_cast<size_t>(kStores));
  EXPECT_TRUE(lInstance->Engine().ManagedStores().contains("S1199999"));
}

TEST_F(OpenTest, SwitchesAreOnOnlyForExactlyOne) {
  struct Case {
    const char* fValue;  // nullptr: key absent
    bool fOn;
  };
  // The value is compared as exact text: "true" and " 1" are not refused but leave the switch off,
  // just as an absent key does.
  const Case lCases[] = {{"1", true}, {"0", false}, {"true", false}, {"", false}, {" 1", false}, {nullptr, false}};
  for (const Case& lCase : lCases) {
    SCOPED_TRACE(lCase.fValue ? lCase.fValue : "(absent)");
    test::ParameterKeys lKeys = DefaultKeys();
    // For the null case neither key is added, so the instance shows its own defaults.
    if (lCase.fValue) {
      lKeys = WithKey(lKeys, "EnableCartLineRowSplit", lCase.fValue);
      lKeys = WithKey(lKeys, "EnableCartLinePreOrder", lCase.fValue);
    }
    const std::unique_ptr<kIN_PROMOE> lInstance = Instance(lKeys);
    EXPECT_EQ(lInstance->Engine().Options().fEnableCartLineRowSplit, lCase.fOn);
    EXPECT_EQ(lInstance->Engine().Options().fEnableCartLinePreOrder, lCase.fOn);
  }
}

TEST_F(OpenTest, OptionalKeyIsReadWhereverItStands) {
  test::ParameterKeys lKeys = DefaultKeys();
  // Standing ahead of the other keys, the entry is found only if the reader looks keys up by name
  // and does not rely on their order.
  lKeys.insert(lKeys.begin(), {"EnableCartLineRowSplit", "1"});
  EXPECT_EQ(ReadOpenParameters(ParametersXml(lKeys)).fEnableCartLineRowSplit, "1");
  EXPECT_TRUE(Instance(lKeys)->Engine().Options().fEnableCartLineRowSplit);
}

TEST_F(OpenTest, ParametersDefaults) {
  const OpenParameters lDefaults = ReadOpenParameters(ParametersXml(DefaultKeys()));
  EXPECT_EQ(lDefaults.fStartReloadDelaySec, 3600);
  // This interval stays text after parsing, unlike the numbers around it, with the default already
  // filled in.
  EXPECT_EQ(lDefaults.fMorbelinDownNoRetryIntervalSec, "1800");
  EXPECT_EQ(lDefaults.fNrPastDaysLoadedValue, 30);
  EXPECT_EQ(lDefaults.fNrRetryValue, 0);
  EXPECT_EQ(lDefaults.fLoadConfigTimeoutSec, 600);

  EXPECT_EQ(lDefaults.fCartLineRowSplitMaxLinesValue, 10000);
  EXPECT_EQ(lDefaults.fLogDirectoryMaxSizeMBValue, 1024);
  EXPECT_EQ(Instance(DefaultKeys())->Engine().Options().fCartLineRowSplitMaxLines, 10000);
  EXPECT_EQ(Instance(DefaultKeys())->Engine().EngineTrace(), tkEngineTrace::et_full);
  // An empty EngineTrace counts as full, the same as an absent one. The names are matched by case,
  // as the refusal of "Full" above shows.
  for (const auto& [lText, lLevel] :
       {std::pair{"", tkEngineTrace::et_full}, std::pair{"full", tkEngineTrace::et_full},
        std::pair{"decisions", tkEngineTrace::et_decisions}, std::pair{"off", tkEngineTrace::et_off}}) {
    SCOPED_TRACE(lText);
    EXPECT_EQ(Instance(WithKey(DefaultKeys(), "EngineTrace", lText))->Engine().EngineTrace(), lLevel);
  }

  // Three keys carry a value of their own and replace the default, while the empty
  // MorbelinDownNoRetryIntervalSec is treated as absent and becomes 1800 again. The empty
  // LoadConfigTimeoutSec further down falls back to 600 in the same way.
  const test::ParameterKeys lGivenKeys = WithKey(
      WithKey(WithKey(WithKey(DefaultKeys(), "StartReloadDelaySec", "120"), "MorbelinDownNoRetryIntervalSec", ""),
              "CartLineRowSplitMaxLines", "250"),
      "LoadConfigTimeoutSec", "45");
  const OpenParameters lGiven = ReadOpenParameters(ParametersXml(lGivenKeys));
  EXPECT_EQ(lGiven.fStartReloadDelaySec, 120);
  EXPECT_EQ(lGiven.fMorbelinDownNoRetryIntervalSec, "1800");
  EXPECT_EQ(lGiven.fCartLineRowSplitMaxLinesValue, 250);
  EXPECT_EQ(Instance(lGivenKeys)->Engine().Options().fCartLineRowSplitMaxLines, 250);
  EXPECT_EQ(lGiven.fLoadConfigTimeoutSec, 45);
  EXPECT_EQ(ReadOpenParameters(ParametersXml(WithKey(DefaultKeys(), "LoadConfigTimeoutSec", ""))).fLoadConfigTimeoutSec,
            600);

  struct Case {
    const char* fValue;
    bool fOn;
  };
  // This switch works the other way round from the cart line switches: only "0" turns it off, so
  // empty text and "yes" both mean on.
  for (const Case& lCase : {Case{"0", false}, Case{"1", true}, Case{"yes", true}, Case{"", true}}) {
    SCOPED_TRACE(lCase.fValue);
    EXPECT_EQ(
        IsOnUnlessZero(ReadOpenParameters(ParametersXml(WithKey(DefaultKeys(), "SmartProcessCustomView", lCase.fValue)))
                           .fSmartProcessCustomView),
        lCase.fOn);
  }
}

// The bound holds for every log directory of the process, so each OPEN sets it, a load that fails
// included; an OPEN without the key goes back to 1 GB.
TEST_F(OpenTest, LogDirectoryMaxSizeMBBoundsTheLogDirectoriesFromThisOpenOn) {
  EXPECT_EQ(Call(OPEN, ParametersXml(WithKey(DefaultKeys(), "LogDirectoryMaxSizeMB", "5"))).fReturnCode, -1);
  // The key is given in megabytes and the bound is kept in bytes: 5 becomes 5242880.
  EXPECT_EQ(LogDirectoryMaxSize(), 5 * 1024 * 1024);
  // The failed load above recorded a platform failure. Clearing it lets the second OPEN try its
  // own load instead of being turned away by the retry gate.
  LastMorbelinDownDateTime = DateTime();
  EXPECT_EQ(Call(OPEN, ParametersXml(DefaultKeys())).fReturnCode, -1);
  EXPECT_EQ(LogDirectoryMaxSize(), kDefaultLogDirectoryMaxSize);
}

TEST_F(OpenTest, RetryGateAfterARecordedPlatformFailure) {
  OpenDefault();
  WaitForBackgroundWork();
  const std::shared_ptr<kIN_PROMOE> lFirst = gPromoE;
  struct Case {
    const char* fName;
    double fSecondsAgo;
    const char* fInterval;  // nullptr: key absent (1800)
    int32_t fReturnCode;
    const char* fResultPart;
    bool fNewInstance;
  };
  // The gate opens only when the whole seconds since the failure exceed the interval. With an
  // interval of 60, a failure 60.5 seconds ago counts as 60 and stays blocked, while 61.5 counts
  // as 61 and passes. With interval 0, 2.5 seconds count as 2 and pass. An interval that is no
  // integer fails the call with its own message.
  const Case lCases[] = {
      {"within the default interval", 10, nullptr, -1, "<ErrorText>LoadConfig Error</ErrorText>", false},
      {"exactly the interval does not pass", 60, "60", -1, "<ErrorText>LoadConfig Error</ErrorText>", false},
      {"interval not an integer", 10, "abc", -1, "<ErrorText>'abc' is not a valid integer value</ErrorText>", false},
      {"past the interval", 61, "60", 0, "<Handle>1</Handle>", true},
      {"interval 0 after two seconds", 2, "0", 0, "<Handle>1</Handle>", true},
  };
  for (const Case& lCase : lCases) {
    SCOPED_TRACE(lCase.fName);
    // A case that passes the gate replaces the serving instance, so each case starts again from
    // the first one.
    gPromoE = lFirst;
    // Half a second more than the whole seconds, so that the call itself cannot move the count.
    LastMorbelinDownDateTime = DateTime::Now().AddSeconds(-(lCase.fSecondsAgo + 0.5));
    // Kept for the comparison at the end, because a successful start clears the global.
    const DateTime lRecorded = LastMorbelinDownDateTime;
    test::ParameterKeys lKeys = SimKeys();
    if (lCase.fInterval) lKeys = WithKey(lKeys, "MorbelinDownNoRetryIntervalSec", lCase.fInterval);
    const CallResult lCall = Call(OPEN, ParametersXml(lKeys));
    // An accepted OPEN leaves work running in the background; it has to end before the globals are
    // compared and before the next case sets them.
    WaitForBackgroundWork();
    EXPECT_EQ(lCall.fReturnCode, lCase.fReturnCode);
    EXPECT_NE(lCall.fResult.find(lCase.fResultPart), std::string::npos) << lCall.fResult;
    EXPECT_EQ(gPromoE != lFirst, lCase.fNewInstance);
    // A start that passes the gate and succeeds forgets the failure; a closed gate keeps it.
    EXPECT_EQ(LastMorbelinDownDateTime, lCase.fNewInstance ? DateTime() : lRecorded);
  }
}

}  // namespace
}  // namespace promoe
