// The subscription client over a real WebSocket: the platform simulator's notification service on loopback,
// and a TLS server of the test's own.
#include <gtest/gtest.h>

#include <atomic>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "PushSim.h"
#include "TlsWebSocketServer.h"
#include "platform/TempDirectory.h"
#include "push/kWssClient.h"

namespace promoe {
namespace {

using namespace std::chrono_literals;

// The short intervals make the watchdog act within a test's wait. The connect timeout is generous
// for a server that answers; tests of failing connections shorten it.
WssClientSettings FastSettings() {
  WssClientSettings lSettings;
  lSettings.fHeartBeatInterval = 200ms;
  lSettings.fWatchDogInterval = 100ms;
  lSettings.fConnectTimeout = 5s;
  return lSettings;
}

// The empty value means that the Store attribute is not kept, so this subscribes to the service
// with no attributes. Each call builds a new object with equal content, which the tests use to
// name the same subscription again.
kWssSubscriberInfo ReloadSubscription() {
  kWssSubscriberInfo lInfo(PushSim::kEnvironment);
  lInfo.Add("PromoEngineReload", "Store", "");
  return lInfo;
}

class WssClientSimTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!fSim.Running()) GTEST_SKIP() << "PROMOE_SIM is not set or the simulator did not start";
    // The address and the callbacks are set before any test connects, so no callback is replaced
    // while the client's thread may be calling it.
    fClient.SetURL(fSim.WsAddress());
    fClient.OnConnect = [this] { ++fConnects; };
    fClient.OnDisconnect = [this] { ++fDisconnects; };
    fClient.OnMessageReceived = [this](const std::string& aMessage) {
      std::lock_guard lLock(fMutex);
      fReceived.push_back(aMessage);
    };
  }

  // Returns a copy under the lock, since the callback may be appending to the list at the same
  // moment.
  std::vector<std::string> Received() {
    std::lock_guard lLock(fMutex);
    return fReceived;
  }

  // Declared before the simulator, which keeps its data in this directory, and so removed after it
  // has stopped.
  TempDirectory fRoot;
  PushSim fSim{fRoot.Path() / "data", "tok-0123456789"};
  std::atomic<int> fConnects{0};
  std::atomic<int> fDisconnects{0};
  std::mutex fMutex;
  std::vector<std::string> fReceived;  // guarded by fMutex
  kWssClient fClient{FastSettings()};  // last: its thread stops before the fields above go
};

TEST_F(WssClientSimTest, RegistersOnceForTheSameSubscriptionAndTheServerReadsTheRecipients) {
  ASSERT_TRUE(fClient.Connect());
  EXPECT_TRUE(fClient.SubscribeToService(ReloadSubscription()));
  // A second object with equal content is refused: subscriptions are told apart by what they hold,
  // not by identity.
  EXPECT_FALSE(fClient.SubscribeToService(ReloadSubscription()));
  EXPECT_EQ(fClient.SubscriptionCount(), 1);
  ASSERT_TRUE(WaitUntil([&] { return fSim.Received("WSregister").size() == 1; }));

  const auto lRegister = fSim.Received("WSregister").front();
  // The attributes arrive as an empty array, because an empty value adds none.
  EXPECT_EQ(lRegister["WSregister"],
            nlohmann::json::parse(R"({"container":"env1","services":[{"id":"PromoEngineReload","attributes":[]}]})"));
  const auto lConnections = fSim.WebSocketState()["connections"];
  ASSERT_EQ(lConnections.size(), 1u);
  EXPECT_EQ(lConnections[0]["services"][0]["id"], "PromoEngineReload");
  bool lJournaled = false;
  const nlohmann::json lJournal = fSim.Journal();
  for (const auto& lEntry : lJournal) lJournaled |= lEntry["command"] == "WSregister";
  EXPECT_TRUE(lJournaled) << "registrations appear in the request journal too";
}

TEST_F(WssClientSimTest, SubscriptionsMadeBeforeTheConnectionAreRegisteredWhenItOpens) {
  // Subscribing succeeds without a connection. The subscription is held and goes out once Connect
  // has opened the socket.
  EXPECT_TRUE(fClient.SubscribeToService(ReloadSubscription()));
  ASSERT_TRUE(fClient.Connect());
  ASSERT_TRUE(WaitUntil([&] { return fSim.Received("WSregister").size() == 1; }));
  EXPECT_EQ(fConnects.load(), 1);
}

TEST_F(WssClientSimTest, AfterTheServerDropsTheConnectionTheWatchdogReconnectsAndRegistersAgain) {
  // Two different subscriptions, to show that all of them are registered again and not just the
  // first or the last.
  kWssSubscriberInfo lOther(PushSim::kEnvironment);
  lOther.Add("Other", "Store", "S1");
  ASSERT_TRUE(fClient.Connect());
  ASSERT_TRUE(fClient.SubscribeToService(ReloadSubscription()));
  ASSERT_TRUE(fClient.SubscribeToService(lOther));
  ASSERT_TRUE(WaitUntil([&] { return fSim.Received("WSregister").size() == 2; }));

  fSim.Drop();
  // The total counts from the start of the simulator: two registrations before the drop and the
  // same two after it make 4.
  ASSERT_TRUE(WaitUntil([&] { return fSim.Received("WSregister").size() == 4; }));
  // At least, not exactly: the test asks for one drop and one reconnect but allows for more.
  EXPECT_GE(fDisconnects.load(), 1);
  EXPECT_GE(fConnects.load(), 2);
  std::set<uint64_t> lConnections;
  std::set<std::string> lServices;
  // Kept in a named object because the loop below runs over a member of it; before C++23 a
  // temporary would be destroyed before the first pass.
  const nlohmann::json lNotifications = fSim.WebSocketState();
  // Four messages must reduce to two connection numbers. One number would mean the old connection
  // was still in use, more than two that the registrations were spread over several.
  for (const auto& lMessage : lNotifications["messages"]) lConnections.insert(lMessage["connection"].get<uint64_t>());
  for (const auto& lRegister : fSim.Received("WSregister")) {
    lServices.insert(lRegister["WSregister"]["services"][0]["id"].get<std::string>());
  }
  EXPECT_EQ(lConnections.size(), 2u) << "the second pair came over a new connection";
  EXPECT_EQ(lServices, (std::set<std::string>{"Other", "PromoEngineReload"}));
  EXPECT_TRUE(WaitUntil([&] { return fSim.Push(R"({"service":"Other","stores":["S1"]})") == 1; }));
}

TEST_F(WssClientSimTest, TextFramesFromTheServerReachTheOwner) {
  ASSERT_TRUE(fClient.Connect());
  ASSERT_TRUE(fClient.SubscribeToService(ReloadSubscription()));
  ASSERT_TRUE(WaitUntil([&] { return fSim.Received("WSregister").size() == 1; }));
  // The text is not valid JSON as a whole. The client hands it on unchanged, and finding the JSON
  // in it is left to the owner.
  EXPECT_EQ(fSim.Push("garbage {\"x\":1}"), 1u);
  ASSERT_TRUE(WaitUntil([&] { return !Received().empty(); }));
  EXPECT_EQ(Received().front(), "garbage {\"x\":1}");
}

TEST_F(WssClientSimTest, UnsubscribeAndDisconnectDeregisterEverySubscription) {
  kWssSubscriberInfo lOther(PushSim::kEnvironment);
  lOther.Add("Other", "", "");
  ASSERT_TRUE(fClient.Connect());
  ASSERT_TRUE(fClient.SubscribeToService(ReloadSubscription()));
  ASSERT_TRUE(fClient.SubscribeToService(lOther));
  kWssSubscriberInfo lUnknown(PushSim::kEnvironment);
  lUnknown.Add("Unknown", "", "");
  // Unsubscribing from something never subscribed answers false and sends nothing, so the count of
  // deregistrations below starts with Other.
  EXPECT_FALSE(fClient.UnsubscribeFromService(lUnknown));
  EXPECT_TRUE(fClient.UnsubscribeFromService(lOther));
  EXPECT_FALSE(fClient.IsSubscribed(lOther));
  // Waiting here fixes the order: Other is entry 0, and whatever Disconnect sends for the
  // remaining subscription becomes entry 1.
  ASSERT_TRUE(WaitUntil([&] { return fSim.Received("WSderegister").size() == 1; }));

  EXPECT_TRUE(fClient.Disconnect());
  EXPECT_FALSE(fClient.Connected());
  EXPECT_EQ(fClient.SubscriptionCount(), 0);
  const auto lDeregistered = fSim.Received("WSderegister");
  // Read without a wait, so the last deregistration must have reached the server by the time
  // Disconnect returns.
  ASSERT_EQ(lDeregistered.size(), 2u) << "Disconnect sends what it queued before it closes";
  EXPECT_EQ(lDeregistered[1]["WSderegister"]["services"][0]["id"], "PromoEngineReload");
  // The server may notice the closed connection a little later than the client, so this one is
  // polled.
  EXPECT_TRUE(WaitUntil([&] { return fSim.ConnectionCount() == 0; }));
}

TEST_F(WssClientSimTest, WritePacketNeedsTheSubscription) {
  ASSERT_TRUE(fClient.Connect());
  // An open connection is not enough: the same packet is refused until its subscription exists.
  EXPECT_FALSE(fClient.WritePacket(ReloadSubscription(), "Ack", "{}"));
  ASSERT_TRUE(fClient.SubscribeToService(ReloadSubscription()));
  EXPECT_TRUE(fClient.WritePacket(ReloadSubscription(), "Ack", R"({"n":1})"));
  ASSERT_TRUE(WaitUntil([&] { return fSim.Received("Ack").size() == 1; }));
  // The body travels as JSON under the method name, so its members can be read directly.
  EXPECT_EQ(fSim.Received("Ack").front()["Ack"]["n"], 1);
}

TEST_F(WssClientSimTest, TheTrafficLogHoldsWhatWentBothWaysOnlyWhenSwitchedOn) {
  struct Case {
    const char* fName;
    bool fEnableLog;
    bool fExpectFile;
  };
  const Case lCases[] = {{"switched on", true, true}, {"switched off", false, false}};
  for (const Case& lCase : lCases) {
    SCOPED_TRACE(lCase.fName);
    const auto lFile = fRoot.Path() / (std::string("traffic_") + (lCase.fEnableLog ? "on" : "off") + ".txt");
    {
      // Declared before the client, whose callback refers to it, so that it is still there when
      // the client's thread stops.
      std::atomic<bool> lReceived{false};
      kWssClient lClient(FastSettings());
      lClient.OnMessageReceived = [&](const std::string&) { lReceived = true; };
      lClient.SetURL(fSim.WsAddress());
      lClient.SetEnableLog(lCase.fEnableLog);
      // Set before Connect, so the opening of the connection is written to the log too.
      lClient.SetLogFileName(lFile.string());
      ASSERT_TRUE(lClient.Connect());
      ASSERT_TRUE(lClient.SubscribeToService(ReloadSubscription()));
      ASSERT_EQ(fSim.Push("ping from the server"), 1u);
      ASSERT_TRUE(WaitUntil([&] { return lReceived.load(); }));
      // Disconnect sends the WSderegister message that the log is searched for below.
      ASSERT_TRUE(lClient.Disconnect());
    }
    // Checked once the client is gone. Switched off, the log must not even leave an empty file,
    // although a name was given.
    ASSERT_EQ(std::filesystem::exists(lFile), lCase.fExpectFile);
    if (!lCase.fExpectFile) continue;
    std::ifstream lStream(lFile);
    const std::string lText((std::istreambuf_iterator<char>(lStream)), std::istreambuf_iterator<char>());
    EXPECT_NE(lText.find("OPEN ws://" + fSim.WsAddress().substr(0, fSim.WsAddress().find('/'))), std::string::npos);
    EXPECT_NE(lText.find("SENT {\"envelope\""), std::string::npos);
    EXPECT_NE(lText.find("\"method\":\"WSderegister\""), std::string::npos);
    EXPECT_NE(lText.find("RECEIVED ping from the server"), std::string::npos);
  }
}

// A peer that never completes the upgrade, or nothing listening at all: Connect gives up at its bound.
TEST(kWssClientTest, ConnectAnswersFalseWhenThePortDoesNotAnswer) {
  boost::asio::io_context lContext;
  // Never calls accept. The system still completes the TCP connection for a listening socket, so
  // the client gets through and then waits for an upgrade answer that does not come.
  boost::asio::ip::tcp::acceptor lSilent(lContext, {boost::asio::ip::make_address("127.0.0.1"), 0});
  unsigned short lClosedPort = 0;
  {
    // Finds a free port and closes it again at the end of the block, which leaves a port number
    // that nothing listens on.
    boost::asio::ip::tcp::acceptor lProbe(lContext, {boost::asio::ip::make_address("127.0.0.1"), 0});
    lClosedPort = lProbe.local_endpoint().port();
  }
  struct Case {
    const char* fName;
    unsigned short fPort;
  };
  const Case lCases[] = {{"accepts and stays silent", lSilent.local_endpoint().port()}, {"closed port", lClosedPort}};
  for (const Case& lCase : lCases) {
    SCOPED_TRACE(lCase.fName);
    WssClientSettings lSettings = FastSettings();
    lSettings.fConnectTimeout = 300ms;
    kWssClient lClient(lSettings);
    lClient.SetURL("127.0.0.1:" + std::to_string(lCase.fPort) + "/env1/ws");
    const auto lStart = std::chrono::steady_clock::now();
    EXPECT_FALSE(lClient.Connect());
    // The bound is 300 ms; the 5 s leave room for a slow machine and still catch a Connect that
    // waits for good.
    EXPECT_LT(std::chrono::steady_clock::now() - lStart, 5s) << "Connect must not wait past its bound";
    EXPECT_FALSE(lClient.Connected());
  }
}

// wss checks the server's certificate: a self-signed one passes only when its CA file is given.
TEST(kWssClientTest, TlsConnectsOnlyToATrustedCertificate) {
  TempDirectory lRoot;
  const auto lCertificate = lRoot.Path() / "ca.pem";
  TlsWebSocketServer lServer(lCertificate);
  struct Case {
    const char* fName;
    std::string fCaFile;
    bool fConnects;
  };
  // Both rows use the same server and address, so the CA file alone decides the outcome. The
  // certificate is made afresh for each server and cannot be in the system store.
  const Case lCases[] = {{"system store alone", "", false}, {"CA file of the server", lCertificate.string(), true}};
  for (const Case& lCase : lCases) {
    SCOPED_TRACE(lCase.fName);
    WssClientSettings lSettings = FastSettings();
    lSettings.fConnectTimeout = 1s;
    lSettings.fCaFile = lCase.fCaFile;
    kWssClient lClient(lSettings);
    lClient.SetURL("127.0.0.1:" + std::to_string(lServer.Port()) + "/ws");
    lClient.SetTLS(true);
    EXPECT_EQ(lClient.Connect(), lCase.fConnects);
    // Disconnect answers true for the client that never got a connection as well.
    EXPECT_TRUE(lClient.Disconnect());
  }
  // The server counts completed WebSocket handshakes, so the client that refused the certificate
  // leaves no trace and the two rows add up to 1.
  EXPECT_EQ(lServer.Accepted(), 1);
}

}  // namespace
}  // namespace promoe
