#include "base/tZR_LogQueue.h"

#include <gtest/gtest.h>

namespace promoe {
namespace {

using namespace std::chrono_literals;

TEST(tZR_LogQueue, FullQueueRefusesAtOnce) {
  tZR_LogQueue lQueue(2, 1ms);
  EXPECT_TRUE(lQueue.TryPush("a"));
  EXPECT_TRUE(lQueue.TryPush("b"));
  EXPECT_FALSE(lQueue.TryPush("c"));
  std::vector<std::string> lLines;
  EXPECT_EQ(lQueue.PopAll(lLines), tkLogPopResult::lpr_Popped);
  EXPECT_EQ(lLines, (std::vector<std::string>{"a", "b"}));
  EXPECT_TRUE(lQueue.TryPush("d"));
}

TEST(tZR_LogQueue, EmptyQueueTimesOut) {
  tZR_LogQueue lQueue(2, 1ms);
  std::vector<std::string> lLines{"stale"};
  EXPECT_EQ(lQueue.PopAll(lLines), tkLogPopResult::lpr_TimedOut);
  EXPECT_TRUE(lLines.empty());
}

TEST(tZR_LogQueue, ShutDownRefusesPushesButHandsOutWhatIsQueued) {
  tZR_LogQueue lQueue(5, 1ms);
  ASSERT_TRUE(lQueue.TryPush("a"));
  lQueue.ShutDown();
  lQueue.ShutDown();
  EXPECT_TRUE(lQueue.IsShutDown());
  EXPECT_FALSE(lQueue.TryPush("b"));
  std::vector<std::string> lLines;
  EXPECT_EQ(lQueue.PopAll(lLines), tkLogPopResult::lpr_Popped);
  EXPECT_EQ(lLines, std::vector<std::string>{"a"});
  EXPECT_EQ(lQueue.PopAll(lLines), tkLogPopResult::lpr_Abandoned);
}

}  // namespace
}  // namespace promoe
