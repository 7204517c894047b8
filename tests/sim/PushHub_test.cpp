#include "PushHub.h"

#include <gtest/gtest.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "Journal.h"

namespace promoe::sim {
namespace {

// Keeps sent texts and counts drops, so a test can check delivery without a socket. Nothing is
// cleared between pushes, so the size of fSent is a running total.
class FakeConnection : public PushConnection {
 public:
  void Send(std::string aText) override { fSent.push_back(std::move(aText)); }
  void Drop() override { ++fDrops; }

  std::vector<std::string> fSent;
  int fDrops = 0;
};

std::string Registration(const std::string& aMethod, const std::string& aContainer, const std::string& aService) {
  nlohmann::json lMessage = {{"envelope", {{"method", aMethod}}}};
  lMessage[aMethod] = {{"container", aContainer},
                       {"services", {{{"id", aService}, {"attributes", nlohmann::json::array()}}}}};
  return lMessage.dump();
}

class PushHubTest : public ::testing::Test {
 protected:
  uint64_t Connect(const std::shared_ptr<FakeConnection>& aConnection) { return fHub.Add(aConnection, "env1"); }

  Journal fJournal;
  // Members are built in declaration order, so fJournal must stay above the hub that takes it.
  PushHub fHub{fJournal};
  std::shared_ptr<FakeConnection> fFirst = std::make_shared<FakeConnection>();
  std::shared_ptr<FakeConnection> fSecond = std::make_shared<FakeConnection>();
};

TEST_F(PushHubTest, ANotificationGoesToTheSubscribersOfItsServiceUntilTheyDeregister) {
  const uint64_t lFirst = Connect(fFirst);
  const uint64_t lSecond = Connect(fSecond);
  fHub.Received(lFirst, Registration("WSregister", "envA", "PromoEngineReload"));
  fHub.Received(lSecond, Registration("WSregister", "envB", "PromoEngineTestReload"));

  ReloadNotification lNotification{"promoenginereload", {"S1", "S2"}, 30, "M-1"};
  // The second connection registered PromoEngineTestReload, a different id, so only one connection
  // is counted.
  EXPECT_EQ(fHub.Push(lNotification), 1u) << "service ids match without regard to case";
  ASSERT_EQ(fFirst->fSent.size(), 1u);
  EXPECT_TRUE(fSecond->fSent.empty());
  const auto lMessage = nlohmann::json::parse(fFirst->fSent[0]);
  EXPECT_EQ(lMessage["envelope"]["messageid"], "M-1");
  EXPECT_EQ(lMessage["envelope"]["recipients"]["container"], "envA");
  // The registration carried an empty attributes array; these values come from the notification's
  // store list.
  EXPECT_EQ(lMessage["envelope"]["recipients"]["services"][0]["attributes"][0],
            nlohmann::json::parse(R"({"name":"Store","values":["S1","S2"]})"));
  EXPECT_EQ(lMessage["promoenginereload"]["randomdelay"], 30);

  fHub.Received(lFirst, Registration("WSderegister", "envA", "PromoEngineReload"));
  EXPECT_EQ(fHub.Push(lNotification), 0u);
  // Two registers and one deregister make three entries; the two Push calls add none.
  EXPECT_EQ(fJournal.ToJson().size(), 3u) << "the three registrations are journaled";
}

TEST_F(PushHubTest, RawTextAndDropsReachEveryLiveConnection) {
  Connect(fFirst);
  const uint64_t lSecond = Connect(fSecond);
  EXPECT_EQ(fHub.PushText("hello"), 2u);
  EXPECT_EQ(fFirst->fSent, std::vector<std::string>{"hello"});
  fHub.Remove(lSecond);
  EXPECT_EQ(fHub.DropAll(), 1u);
  EXPECT_EQ(fFirst->fDrops, 1);
  EXPECT_EQ(fSecond->fDrops, 0);
  // Released only after fDrops has been read through it.
  fFirst.reset();
  EXPECT_EQ(fHub.PushText("gone"), 0u) << "a connection that no longer exists is skipped";
}

TEST_F(PushHubTest, ANotificationWithoutDelayHasNoServiceMember) {
  const uint64_t lFirst = Connect(fFirst);
  fHub.Received(lFirst, Registration("WSregister", "env1", "PromoEngineReload"));
  // The null third member stands for no delay; the fourth leaves the message id to the hub.
  fHub.Push({"PromoEngineReload", {"S1"}, nullptr, ""});
  ASSERT_EQ(fFirst->fSent.size(), 1u);
  const auto lMessage = nlohmann::json::parse(fFirst->fSent[0]);
  EXPECT_FALSE(lMessage.contains("promoenginereload"));
  // A UUID with hyphens has 32 digits and 4 hyphens, 36 characters; only the length is checked
  // because the id is not known beforehand.
  EXPECT_EQ(lMessage["envelope"]["messageid"].get<std::string>().size(), 36u);
}

}  // namespace
}  // namespace promoe::sim
