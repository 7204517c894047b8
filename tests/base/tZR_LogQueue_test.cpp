#include "base/tZR_LogQueue.h"

#include <gtest/gtest.h>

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
