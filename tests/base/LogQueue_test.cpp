#include "base/LogQueue.h"

#include <gtest/gtest.h>

#include <future>
#include <thread>

namespace promoe {
namespace {

using namespace std::chrono_literals;

LogLineList Lines(std::initializer_list<std::string_view> aLines) {
  LogLineList lBatch;
  for (std::string_view lLine : aLines) lBatch.Add(lLine);
  return lBatch;
}

// The queued batches as one text, in order.
std::string TextOf(const std::vector<LogLineList>& aBatches) {
  std::string lText;
  for (const LogLineList& lBatch : aBatches) lText += lBatch.Text();
  return lText;
}

TEST(LogQueue, FullQueueRefusesAtOnce) {
  LogQueue lQueue(2, 1ms);
  EXPECT_TRUE(lQueue.TryPush(Lines({"a"})));
  EXPECT_TRUE(lQueue.TryPush(Lines({"b"})));
  EXPECT_FALSE(lQueue.TryPush(Lines({"c"})));
  std::vector<LogLineList> lBatches;
  EXPECT_EQ(lQueue.PopAll(lBatches), tkLogPopResult::lpr_Popped);
  EXPECT_EQ(TextOf(lBatches), "a\r\nb\r\n");
  EXPECT_TRUE(lQueue.TryPush(Lines({"d"})));
}

// The bound counts lines, not batches: a batch that would pass it is refused whole, a smaller one
// still fits.
TEST(LogQueue, BatchCountsAsItsLines) {
  LogQueue lQueue(4, 1ms);
  EXPECT_TRUE(lQueue.TryPush(Lines({"a", "b", "c"})));
  EXPECT_FALSE(lQueue.TryPush(Lines({"d", "e"})));
  EXPECT_TRUE(lQueue.TryPush(Lines({"f"})));
  std::vector<LogLineList> lBatches;
  EXPECT_EQ(lQueue.PopAll(lBatches), tkLogPopResult::lpr_Popped);
  EXPECT_EQ(TextOf(lBatches), "a\r\nb\r\nc\r\nf\r\n");
  EXPECT_TRUE(lQueue.TryPush(Lines({"g", "h", "i", "j"})));
}

TEST(LogQueue, EmptyQueueTimesOut) {
  LogQueue lQueue(2, 1ms);
  std::vector<LogLineList> lBatches(1);
  EXPECT_EQ(lQueue.PopAll(lBatches), tkLogPopResult::lpr_TimedOut);
  EXPECT_TRUE(lBatches.empty());
}

// A batch that more of the same run follow leaves the waiting thread asleep until the lines queued
// reach the mark; a push that asks for it, or that reaches the mark, wakes it at once, long before its
// pop wait ends, with every line queued so far.
TEST(LogQueue, WaiterIsWokenAtTheMarkOrWhenAsked) {
  struct Case {
    const char* name;
    size_t quietLines;  // pushed first without asking
    size_t lastLines;
    bool lastWakes;
  };
  const Case kCases[] = {
      {"asked", 10, 1, true},
      {"mark reached", 10, LogQueue::kWakeLines - 10, false},
      {"mark reached at once", 0, LogQueue::kWakeLines, false},
  };
  const auto lBatchOf = [](size_t aLines) {
    LogLineList lBatch;
    for (size_t i = 0; i < aLines; ++i) lBatch.Add("x");
    return lBatch;
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    LogQueue lQueue(1000000, 20s);
    auto lPop = std::async(std::launch::async, [&] {
      std::vector<LogLineList> lPopped;
      size_t lLines = 0;
      while (lLines < c.quietLines + c.lastLines && lQueue.PopAll(lPopped) == tkLogPopResult::lpr_Popped) {
        for (const LogLineList& lBatch : lPopped) lLines += lBatch.Count();
      }
      return lLines;
    });
    std::this_thread::sleep_for(20ms);  // the thread waits meanwhile
    if (c.quietLines > 0) {
      ASSERT_TRUE(lQueue.TryPush(lBatchOf(c.quietLines), false));
    }
    ASSERT_TRUE(lQueue.TryPush(lBatchOf(c.lastLines), c.lastWakes));
    EXPECT_EQ(lPop.wait_for(10s), std::future_status::ready);
    lQueue.ShutDown();
    EXPECT_EQ(lPop.get(), c.quietLines + c.lastLines);
  }
}

TEST(LogQueue, ShutDownRefusesPushesButHandsOutWhatIsQueued) {
  LogQueue lQueue(5, 1ms);
  ASSERT_TRUE(lQueue.TryPush(Lines({"a"})));
  lQueue.ShutDown();
  lQueue.ShutDown();
  EXPECT_TRUE(lQueue.IsShutDown());
  EXPECT_FALSE(lQueue.TryPush(Lines({"b"})));
  std::vector<LogLineList> lBatches;
  EXPECT_EQ(lQueue.PopAll(lBatches), tkLogPopResult::lpr_Popped);
  EXPECT_EQ(TextOf(lBatches), "a\r\n");
  EXPECT_EQ(lQueue.PopAll(lBatches), tkLogPopResult::lpr_Abandoned);
}

// A batch of one line, with aCapacity of memory.
LogLineList Batch(size_t aCapacity, const std::string& aLine) {
  LogLineList lBatch;
  lBatch.Text().reserve(aCapacity);
  lBatch.Add(aLine);
  return lBatch;
}

// Written batches come back empty with their memory: a writer filling one sees none of its old lines.
// Single lines, batches one long line has grown, and any beyond the stock's bound are let go.
TEST(LogQueue, SparesAreWrittenBatchesEmptiedWithTheirMemory) {
  LogQueue lQueue(100, 1ms);
  std::vector<LogLineList> lWritten;
  lWritten.push_back(Lines({"single"}));
  lWritten.push_back(Batch(LogQueue::kSpareMaxBytes + 1, "grown"));
  for (size_t i = 0; i < LogQueue::kSpares + 2; ++i)
    lWritten.push_back(Batch(LogQueue::kSpareBytes, "batch " + std::to_string(i)));
  lQueue.Recycle(lWritten);
  EXPECT_TRUE(lWritten.empty());

  for (size_t i = 0; i < LogQueue::kSpares; ++i) {
    SCOPED_TRACE(i);
    LogLineList lSpare = lQueue.TakeSpare();
    EXPECT_TRUE(lSpare.Empty());
    EXPECT_EQ(lSpare.Text(), "");
    EXPECT_GE(lSpare.Text().capacity(), LogQueue::kSpareBytes);
    EXPECT_LE(lSpare.Text().capacity(), LogQueue::kSpareMaxBytes);
    lSpare.Add("new");
    EXPECT_EQ(lSpare.Count(), 1u);
    EXPECT_EQ(lSpare.Text(), "new\r\n");
  }
  EXPECT_LT(lQueue.TakeSpare().Text().capacity(), LogQueue::kSpareBytes);
}

}  // namespace
}  // namespace promoe
