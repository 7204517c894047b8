// The reload manager against the platform simulator: address look-up, subscription, notifications over a
// real WebSocket, the address cache file and the manager's log.
#include <gtest/gtest.h>

#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <fstream>
#include <memory>
#include <mutex>
#include <sstream>
#include <string>
#include <vector>

#include "PushSim.h"
#include "base/tZR_LogWriter.h"
#include "platform/TempDirectory.h"
#include "platform/TokenMask.h"
#include "push/kWSSManager.h"

namespace promoe {
namespace {

using namespace std::chrono_literals;

// The simulator and the managers get the same token, and the log test searches for exactly this
// text.
constexpr const char* kToken = "bearer-7f3a9c2e51d84b6f";

// Short heartbeat and watchdog intervals let a lost connection be noticed and rebuilt while a test
// waits. Tests that expect no answer from the server lower the connect timeout themselves.
WssClientSettings FastSettings() {
  WssClientSettings lSettings;
  lSettings.fHeartBeatInterval = 200ms;
  lSettings.fWatchDogInterval = 100ms;
  lSettings.fConnectTimeout = 5s;
  return lSettings;
}

// The delays the manager asked reloads with, in order.
class ReloadRecorder {
 public:
  // The callback captures the recorder by address, so the recorder must outlive each manager that
  // holds it.
  kWSSManager::ReloadCallback Callback() {
    return [this](int32_t aRandomDelay) {
      std::lock_guard lLock(fMutex);
      fDelays.push_back(aRandomDelay);
    };
  }
  // Hands out a copy taken under the lock, so a test can compare it while the manager goes on
  // adding delays.
  std::vector<int32_t> Delays() {
    std::lock_guard lLock(fMutex);
    return fDelays;
  }

 private:
  std::mutex fMutex;
  std::vector<int32_t> fDelays;
};

// The lines the manager wrote, read once its log writer has drained (after the manager is gone).
std::vector<std::string> LogLines(const std::string& aFileName, const std::string& aGuid) {
  // A file that cannot be opened gives an empty result and no error, so callers must check for
  // that first. The GUID filter leaves out lines that other managers wrote to the same file.
  std::ifstream lFile(aFileName);
  std::vector<std::string> lLines;
  std::string lLine;
  while (std::getline(lFile, lLine)) {
    if (lLine.find(aGuid) != std::string::npos) lLines.push_back(lLine);
  }
  return lLines;
}

bool HasLineEndingWith(const std::vector<std::string>& aLines, const std::string& aEnd) {
  for (const std::string& lLine : aLines) {
    // getline removes only the line feed; where lines end in CR LF the carriage return stays and
    // would defeat ends_with.
    const std::string lText = !lLine.empty() && lLine.back() == '\r' ? lLine.substr(0, lLine.size() - 1) : lLine;
    if (lText.ends_with(aEnd)) return true;
  }
  return false;
}

class WSSManagerSimTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A skip in SetUp also keeps the test body from running, so the tests can take a running
    // simulator for granted.
    if (!fSim.Running()) GTEST_SKIP() << "PROMOE_SIM is not set or the simulator did not start";
  }

  // A manager that learns its address from the platform, as OPEN builds it without WSSUrl.
  std::unique_ptr<kWSSManager> Start(const std::string& aStore, const std::string& aTestInstance = "") {
    // The two empty strings after the token are the address and its TLS flag; left empty, they
    // make the manager ask the platform and then fall back on its cache file.
    return std::make_unique<kWSSManager>(fSim.Url(), kToken, "", "", PushSim::kEnvironment, aStore, aTestInstance,
                                         fCacheDirectory, false, "", fReloads.Callback(), FastSettings());
  }

  // Polls for an exact total, not for "at least". The total covers the simulator's whole life, so
  // after a reconnect or a second manager a test waits for 2 and not for 1 again.
  bool Registered(size_t aCount) {
    return WaitUntil([&] { return fSim.Received("WSregister").size() == aCount; });
  }

  // The order matters: the simulator and the cache path are built from fRoot, and on the way out
  // the simulator stops before its directory is removed. Managers are locals of the test body, so
  // they go before all of these fields.
  TempDirectory fRoot;
  PushSim fSim{fRoot.Path() / "data", kToken};
  const std::string fCacheDirectory = (fRoot.Path() / "PEFilesCacheStaticInfo").string();
  ReloadRecorder fReloads;
};

TEST_F(WSSManagerSimTest, ANotificationNamingAServedStoreInAnyCaseAsksAReloadWithItsDelay) {
  const auto lManager = Start("S1;S2");
  ASSERT_TRUE(lManager->WSSC().Connected());
  ASSERT_TRUE(Registered(1));
  EXPECT_EQ(fSim.Received("WSregister")[0]["WSregister"]["services"][0]["id"], "PromoEngineReload");

  struct Case {
    const char* fBody;
    std::vector<int32_t> fExpected;  // all delays asked so far
  };
  // The rows share one manager, so the expected delays add up. S3 is not served and adds nothing,
  // s2 matches S2 whatever its case, the text "45" is read as the number 45, and a missing delay
  // counts as 0.
  const Case lCases[] = {
      {R"({"service":"PromoEngineReload","stores":["S3"],"randomDelay":7})", {}},
      {R"({"service":"PromoEngineReload","stores":["S3","s2"],"randomDelay":30})", {30}},
      {R"({"service":"PromoEngineReload","stores":["S1"],"randomDelay":"45"})", {30, 45}},
      {R"({"service":"PromoEngineReload","stores":["S2"]})", {30, 45, 0}},
  };
  for (const Case& lCase : lCases) {
    SCOPED_TRACE(lCase.fBody);
    // The result is the number of connections reached. It is 1 even for S3, because the simulator
    // selects by service and leaves the choice by store to the manager.
    EXPECT_EQ(fSim.Push(lCase.fBody), 1u);
    // A notification for another store changes nothing; the next one that counts shows it was passed over.
    if (!lCase.fExpected.empty()) {
      EXPECT_TRUE(WaitUntil([&] { return fReloads.Delays() == lCase.fExpected; }));
    }
  }
  // Repeated after the loop to show that no delay was added late or twice.
  EXPECT_EQ(fReloads.Delays(), (std::vector<int32_t>{30, 45, 0}));
}

TEST_F(WSSManagerSimTest, AMessagePrecededByOtherTextIsReadFromItsFirstBrace) {
  const auto lManager = Start("S1");
  ASSERT_TRUE(Registered(1));
  // The text before the brace holds quotes and a colon of its own, so parsing must start at the
  // brace itself. The store is found under an attribute called Any, and s1 matches S1.
  const std::string lMessage =
      R"(MSG 17 "reload": {"envelope":{"messageid":"M-1","recipients":{"services":[{"id":"X","attributes":[{"name":"Any","values":["s1"]}]}]}},"promoenginereload":{"randomdelay":12}})";
  EXPECT_EQ(fSim.Push(lMessage), 1u);
  EXPECT_TRUE(WaitUntil([&] { return fReloads.Delays() == std::vector<int32_t>{12}; }));
}

TEST_F(WSSManagerSimTest, ATestInstanceSubscribesToTheTestServiceAndReadsItsDelayThere) {
  const auto lManager = Start("S1", "1");
  // A test instance of "1" changes the service name, which decides both what is registered and
  // which member of a message the delay is read from.
  EXPECT_EQ(lManager->SubscribeServiceName(), "PromoEngineTestReload");
  ASSERT_TRUE(Registered(1));
  EXPECT_EQ(fSim.Received("WSregister")[0]["WSregister"]["services"][0]["id"], "PromoEngineTestReload");
  EXPECT_EQ(fSim.Push(R"({"service":"PromoEngineReload","stores":["S1"],"randomDelay":5})"), 0u)
      << "the production service has no subscriber here";
  EXPECT_EQ(fSim.Push(R"({"service":"PromoEngineTestReload","stores":["S1"],"randomDelay":9})"), 1u);
  EXPECT_TRUE(WaitUntil([&] { return fReloads.Delays() == std::vector<int32_t>{9}; }));
}

TEST_F(WSSManagerSimTest, AfterTheConnectionDropsTheManagerIsSubscribedAgain) {
  const auto lManager = Start("S1");
  ASSERT_TRUE(Registered(1));
  fSim.Drop();
  // The total rises from 1 to 2 only when the manager registers again over a new connection.
  ASSERT_TRUE(Registered(2));
  // The push itself is repeated until it reaches one subscriber, since it may reach none while the
  // new registration is still being handled. Only the push that returns 1 ends the loop.
  EXPECT_TRUE(
      WaitUntil([&] { return fSim.Push(R"({"service":"PromoEngineReload","stores":["S1"],"randomDelay":3})") == 1; }));
  EXPECT_TRUE(WaitUntil([&] { return !fReloads.Delays().empty(); }));
}

TEST_F(WSSManagerSimTest, WithThePlatformDownTheAddressComesFromTheCacheFile) {
  // This manager lives only long enough to fetch the address from the platform and leave it in the
  // cache file.
  Start("S1").reset();
  std::ifstream lFile(std::filesystem::path(fCacheDirectory) / "kWSSManager_Url.txt");
  std::stringstream lSaved;
  lSaved << lFile.rdbuf();
  // The file holds two lines, the address and then the TLS flag, here 0, each ended by CR LF.
  EXPECT_EQ(lSaved.str(), fSim.WsAddress() + "\r\n0\r\n");
  // Waits for the first manager's registration, so that the total of 2 below can only be reached
  // by the second manager.
  ASSERT_TRUE(Registered(1));

  // Only the address look-up fails from here on. The notification service still accepts
  // connections, so a manager that connects must have taken the address from the file.
  fSim.Fault("down", "GetSystemInfo");
  const auto lManager = Start("S1");
  EXPECT_TRUE(lManager->WSSC().Connected());
  EXPECT_EQ(lManager->WSSC().URL(), fSim.WsAddress());
  EXPECT_TRUE(Registered(2));
}

// The notification server is not up yet when the manager starts: Connect gives up at its bound, and the
// subscription is registered once the watchdog gets through.
TEST(kWSSManagerTest, ASubscriptionMadeWhileTheServerIsDownIsRegisteredWhenItComesUp) {
  // Binding to port 0 lets the system choose a free port. The acceptor closes at the end of the
  // block, so nothing listens on that port until the simulator takes it below.
  unsigned short lPort = 0;
  {
    boost::asio::io_context lContext;
    boost::asio::ip::tcp::acceptor lProbe(lContext, {boost::asio::ip::make_address("127.0.0.1"), 0});
    lPort = lProbe.local_endpoint().port();
  }
  TempDirectory lRoot;
  ReloadRecorder lReloads;
  WssClientSettings lSettings = FastSettings();
  // The first attempt is bound to fail, so a short bound keeps the constructor from holding up the
  // test.
  lSettings.fConnectTimeout = 300ms;
  // The address and its TLS flag "0" are passed in directly, so neither the platform URL nor a
  // cache file is needed to find the server.
  kWSSManager lManager("http://127.0.0.1:1", kToken, "127.0.0.1:" + std::to_string(lPort) + "/env1/ws", "0", "env1",
                       "S1", "", "", /*aEnableLog=*/false, "", lReloads.Callback(), lSettings);
  EXPECT_FALSE(lManager.WSSC().Connected());
  // The subscription is kept although nothing could be sent yet; that is what the watchdog's later
  // connection registers.
  EXPECT_EQ(lManager.WSSC().SubscriptionCount(), 1);

  // Takes the very port the manager has been trying, so the manager needs no new address.
  PushSim lSim(lRoot.Path() / "data", kToken, lPort);
  if (!lSim.Running()) GTEST_SKIP() << "the simulator did not start on port " << lPort;
  ASSERT_TRUE(WaitUntil([&] { return lSim.Received("WSregister").size() == 1; }));
  EXPECT_EQ(lSim.Push(R"({"service":"PromoEngineReload","stores":["S1"],"randomDelay":6})"), 1u);
  EXPECT_TRUE(WaitUntil([&] { return lReloads.Delays() == std::vector<int32_t>{6}; }));
}

TEST_F(WSSManagerSimTest, WithoutAnyAddressTheManagerStaysUnconnected) {
  struct Case {
    const char* fName;
    const char* fCacheText;  // null: no cache file
  };
  // The second row has an address but no line for the TLS flag. The whole file is then passed
  // over, and the URL stays empty instead of holding half an answer.
  const Case lCases[] = {{"no cache file", nullptr}, {"cache file without its TLS line", "127.0.0.1:1/env1/ws"}};
  fSim.Fault("down", "GetSystemInfo");
  for (const Case& lCase : lCases) {
    SCOPED_TRACE(lCase.fName);
    TempDirectory lCache;
    // The stream is a temporary and closes at the end of the statement, so the file is complete
    // before the manager reads it.
    if (lCase.fCacheText) std::ofstream(lCache.Path() / "kWSSManager_Url.txt") << lCase.fCacheText;
    kWSSManager lManager(fSim.Url(), kToken, "", "", PushSim::kEnvironment, "S1", "", lCache.Path().string(),
                         /*aEnableLog=*/false, "", fReloads.Callback(), FastSettings());
    EXPECT_FALSE(lManager.WSSC().Connected());
    EXPECT_TRUE(lManager.WSSC().URL().empty());
  }
}

TEST_F(WSSManagerSimTest, TheBearerTokenAppearsMaskedInTheLogAndNowhereInClear) {
  // Copied out of the block below because the logger goes with its manager, while the log can be
  // read in full only after that.
  std::string lFileName;
  std::string lGuid;
  {
    const auto lManager = Start("S1");
    ASSERT_TRUE(Registered(1));
    // A message that carries the token is logged with it masked as well.
    EXPECT_EQ(fSim.Push(std::string("echo ") + kToken), 1u);
    ASSERT_TRUE(WaitUntil([&] { return fSim.WebSocketState()["messages"].size() == 1; }));
    lFileName = lManager->Logger().FileName();
    lGuid = lManager->Logger().GuidText();
  }
  const std::vector<std::string> lLines = LogLines(lFileName, lGuid);
  ASSERT_FALSE(lLines.empty());
  EXPECT_TRUE(HasLineEndingWith(lLines, "Morbelin Token:" + MaskToken(kToken)));
  EXPECT_TRUE(HasLineEndingWith(lLines, "***** DESTROY kWSSManager *****"));
  for (const std::string& lLine : lLines) EXPECT_EQ(lLine.find(kToken), std::string::npos) << lLine;
}

// The message handler called directly, on a manager that never connects (no address anywhere).
class WSSMessageReceivedTest : public ::testing::Test {
 protected:
  // The address and the cache directory are empty and nothing is expected to answer at the
  // platform URL, so messages can come only from the test.
  std::unique_ptr<kWSSManager> Manager(const std::string& aStore, const std::string& aTestInstance = "") {
    return std::make_unique<kWSSManager>("http://127.0.0.1:1", kToken, "", "", "env1", aStore, aTestInstance, "", false,
                                         "", fReloads.Callback(), FastSettings());
  }
  ReloadRecorder fReloads;
};

TEST_F(WSSMessageReceivedTest, ReloadsOnlyForAServedStoreWithTheDelayOfTheSubscribedService) {
  // The store code sits under a service called Any and an attribute called Zone. Neither name
  // plays a part in the match; only the values are compared, and s2 stands for S2.
  const std::string lRecipientsS2 =
      R"("envelope":{"messageid":"M","recipients":{"services":[{"id":"Any","attributes":[{"name":"Zone","values":["S9","s2"]}]}]}})";
  struct Case {
    const char* fName;
    std::string fStore;
    std::string fTestInstance;
    std::string fMessage;
    std::vector<int32_t> fExpected;
  };
  // An expected {0} means that a reload was asked without delay, an empty list that none was
  // asked. A missing or unreadable delay therefore still reloads, while a message without a served
  // store, an envelope or a proper values array does not. With "S1;;S2" only S1 is served, so s2
  // finds no match.
  const Case lCases[] = {
      {"value under any attribute, other case",
       "S1;S2",
       "",
       "{" + lRecipientsS2 + R"(,"promoenginereload":{"randomdelay":30}})",
       {30}},
      {"delay as text", "S2", "", "{" + lRecipientsS2 + R"(,"promoenginereload":{"randomdelay":"15"}})", {15}},
      {"delay spelt RandomDelay", "S2", "", "{" + lRecipientsS2 + R"(,"promoenginereload":{"RandomDelay":8}})", {8}},
      {"delay not a number", "S2", "", "{" + lRecipientsS2 + R"(,"promoenginereload":{"randomdelay":"soon"}})", {0}},
      {"no service member", "S2", "", "{" + lRecipientsS2 + "}", {0}},
      {"test instance reads its own member",
       "S2",
       "1",
       "{" + lRecipientsS2 + R"(,"promoenginereload":{"randomdelay":30},"promoenginetestreload":{"randomdelay":4}})",
       {4}},
      {"no served store", "S1;S3", "", "{" + lRecipientsS2 + R"(,"promoenginereload":{"randomdelay":30}})", {}},
      {"reading stops at the first empty field", "S1;;S2", "", "{" + lRecipientsS2 + "}", {}},
      {"numeric value names store 12",
       "12",
       "",
       R"({"envelope":{"messageid":"M","recipients":{"services":[{"id":"A","attributes":[{"name":"B","values":[12]}]}]}}})",
       {0}},
      {"no envelope", "S2", "", R"({"promoenginereload":{"randomdelay":30}})", {}},
      {"not JSON", "S2", "", "S2 please reload", {}},
      {"JSON but not an object", "S2", "", R"(["S2"])", {}},
      {"values not an array",
       "S2",
       "",
       R"({"envelope":{"messageid":"M","recipients":{"services":[{"id":"A","attributes":[{"name":"B","values":"S2"}]}]}}})",
       {}},
  };
  for (const Case& lCase : lCases) {
    SCOPED_TRACE(lCase.fName);
    // A recorder for each row keeps the delays of earlier rows out of the comparison.
    ReloadRecorder lReloads;
    kWSSManager lManager("http://127.0.0.1:1", kToken, "", "", "env1", lCase.fStore, lCase.fTestInstance, "",
                         /*aEnableLog=*/false, "", lReloads.Callback(), FastSettings());
    ASSERT_FALSE(lManager.WSSC().Connected());
    // The delays are compared right after this call with no wait, so the callback has to run
    // before the method returns.
    lManager.WSSMessageReceived(lCase.fMessage);
    EXPECT_EQ(lReloads.Delays(), lCase.fExpected);
  }
}

TEST_F(WSSMessageReceivedTest, StoreCodesAreReadUpToTheFirstEmptyField) {
  struct Case {
    const char* fStore;
    std::vector<std::string> fExpected;
  };
  // An empty field ends the list and does not merely get skipped: "S1;;S2" loses S2, and ";S1"
  // gives no store at all. A separator at the end does no harm.
  const Case lCases[] = {{"S1;S2", {"S1", "S2"}}, {"S1;;S2", {"S1"}}, {";S1", {}}, {"S1;", {"S1"}}, {"", {}}};
  for (const Case& lCase : lCases) {
    SCOPED_TRACE(lCase.fStore);
    EXPECT_EQ(Manager(lCase.fStore)->StoreCodes(), lCase.fExpected);
  }
}

}  // namespace
}  // namespace promoe
