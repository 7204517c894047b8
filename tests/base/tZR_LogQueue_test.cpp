#include "base/tZR_LogQueue.h"

#include <gtest/gtest.h>

#include <future>
#include <thread>

namespace promoe {
namespace {

using namespace std::chrono_literals;

tZR_LogLines Lines(std::initializer_list<std::string_view> aLines) {
  tZR_LogLines lBatch;
  for (std::string_view lLine : aLines) lBatch.Add(lLine);
  return lBatch;
}

// The queued batches as one text, in order.
std::string TextOf(const std::vector<tZR_LogLines>& aBatches) {
  std::string lText;
  for (const tZR_LogLines& lBatch : aBatches) lText += lBatch.Text();
  return lText;
}

TEST(tZR_LogQueue, FullQueueRefusesAtOnce) {
  tZR_LogQueue lQueue(2, 1ms);
  EXPECT_TRUE(lQueue.TryPush(Lines({"a"})));
  EXPECT_TRUE(lQueue.TryPush(Lines({"b"})));
  EXPECT_FALSE(lQueue.TryPush(Lines({"c"})));
  std::vector<tZR_LogLines> lBatches;
  EXPECT_EQ(lQueue.PopAll(lBatches), tkLogPopResult::lpr_Popped);
  EXPECT_EQ(TextOf(lBatches), "a\r\nb\r\n");
  EXPECT_TRUE(lQueue.TryPush(Lines({"d"})));
}

// The bound counts lines, not batches: a batch that would pass it is refused whole, a smaller one
// still fits.
TEST(tZR_LogQueue, BatchCountsAsItsLines) {
  tZR_LogQueue lQueue(4, 1ms);
  EXPECT_TRUE(lQueue.TryPush(Lines({"a", "b", "c"})));
  EXPECT_FALSE(lQueue.TryPush(Lines({"d", "e"})));
  EXPECT_TRUE(lQueue.TryPush(Lines({"f"})));
  std::vector<tZR_LogLines> lBatches;
  EXPECT_EQ(lQueue.PopAll(lBatches), tkLogPopResult::lpr_Popped);
  EXPECT_EQ(TextOf(lBatches), "a\r\nb\r\nc\r\nf\r\n");
  EXPECT_TRUE(lQueue.TryPush(Lines({"g", "h", "i", "j"})));
}

TEST(tZR_LogQueue, EmptyQueueTimesOut) {
  tZR_LogQueue lQueue(2, 1ms);
  std::vector<tZR_LogLines> lBatches(1);
  EXPECT_EQ(lQueue.PopAll(lBatches), tkLogPopResult::lpr_TimedOut);
  EXPECT_TRUE(lBatches.empty());
}

// A batch that more of the same run follow leaves the waiting thread asleep until the lines queued
// reach the mark; a push that asks for it, or that reaches the mark, wakes it at once, long before its
// pop wait ends, with every line queued so far.
TEST(tZR_LogQueue, WaiterIsWokenAtTheMarkOrWhenAsked) {
  struct Case {
    const char* name;
    size_t quietLines;  // pushed first without asking
    size_t lastLines;
    bool lastWakes;
  };
  const Case kCases[] = {
      {"asked", 10, 1, true},
      {"mark reached", 10, tZR_LogQueue::kWakeLines - 10, false},
      {"mark reached at once", 0, tZR_LogQueue::kWakeLines, false},
  };
  const auto lBatchOf = [](size_t aLines) {
    tZR_LogLines lBatch;
    for (size_t i = 0; i < aLines; ++i) lBatch.Add("x");
    return lBatch;
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    tZR_LogQueue lQueue(1000000, 20s);
    auto lPop = std::async(std::launch::async, [&] {
      std::vector<tZR_LogLines> lPopped;
      size_t lLines = 0;
      while (lLines < c.quietLines + c.lastLines && lQueue.PopAll(lPopped) == tkLogPopResult::lpr_Popped) {
        for (const tZR_LogLines& lBatch : lPopped) lLines += lBatch.Count();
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

TEST(tZR_LogQueue, ShutDownRefusesPushesButHandsOutWhatIsQueued) {
  tZR_LogQueue lQueue(5, 1ms);
  ASSERT_TRUE(lQueue.TryPush(Lines({"a"})));
  lQueue.ShutDown();
  lQueue.ShutDown();
  EXPECT_TRUE(lQueue.IsShutDown());
  EXPECT_FALSE(lQueue.TryPush(Lines({"b"})));
  std::vector<tZR_LogLines> lBatches;
  EXPECT_EQ(lQueue.PopAll(lBatches), tkLogPopResult::lpr_Popped);
  EXPECT_EQ(TextOf(lBatches), "a\r\n");
  EXPECT_EQ(lQueue.PopAll(lBatches), tkLogPopResult::lpr_Abandoned);
}

// A batch of one line, with aCapacity of memory.
tZR_LogLines Batch(size_t aCapacity, const std::string& aLine) {
  tZR_LogLines lBatch;
  lBatch.Text().reserve(aCapacity);
  lBatch.Add(aLine);
  return lBatch;
}

// Written batches come back empty with their memory: a writer filling one sees none of its old lines.
// Single lines, batches one long line has grown, and any beyond the stock's bound are let go.
TEST(tZR_LogQueue, SparesAreWrittenBatchesEmptiedWithTheirMemory) {
  tZR_LogQueue lQueue(100, 1ms);
  std::vector<tZR_LogLines> lWritten;
  lWritten.push_back(Lines({"single"}));
  lWritten.push_back(Batch(tZR_LogQueue::kSpareMaxBytes + 1, "grown"));
  for (size_t i = 0; i < tZR_LogQueue::kSpares + 2; ++i)
    lWritten.push_back(Batch(tZR_LogQueue::kSpareBytes, "batch " + std::to_string(i)));
  lQueue.Recycle(lWritten);
  EXPECT_TRUE(lWritten.empty());

  for (size_t i = 0; i < tZR_LogQueue::kSpares; ++i) {
    SCOPED_TRACE(i);
    tZR_LogLines lSpare = lQueue.TakeSpare();
    EXPECT_TRUE(lSpare.Empty());
    EXPECT_EQ(lSpare.Text(), "");
    EXPECT_GE(lSpare.Text().capacity(), tZR_LogQueue::kSpareBytes);
    EXPECT_LE(lSpare.Text().capacity(), tZR_LogQueue::kSpareMaxBytes);
    lSpare.Add("new");
    EXPECT_EQ(lSpare.Count(), 1u);
    EXPECT_EQ(lSpare.Text(), "new\r\n");
  }
  EXPECT_LT(lQueue.TakeSpare().Text().capacity(), tZR_LogQueue::kSpareBytes);
}

}  // namespace
}  // namespace promoe
