#include "base/WriterFirstSharedMutex.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <shared_mutex>
#include <string>
#include <thread>
#include <vector>

namespace promoe {
namespace {

using namespace std::chrono_literals;

// Polls until a reader is refused, which happens once the writer waits; false when that never
// happens within the bound (a lock that lets readers pass a waiting writer).
bool ReadersRefusedWithin(WriterFirstSharedMutex& aLock, std::chrono::milliseconds aBound) {
  const auto lEnd = std::chrono::steady_clock::now() + aBound;
  while (std::chrono::steady_clock::now() < lEnd) {
    if (!aLock.try_lock_shared()) return true;
    aLock.unlock_shared();
    std::this_thread::sleep_for(1ms);
  }
  return false;
}

// A reader holds the lock and a writer waits: a reader that comes now waits behind the writer, and
// the order is first reader, writer, later reader.
TEST(WriterFirstSharedMutex, AWaitingWriterGoesBeforeReadersThatArriveAfterIt) {
  WriterFirstSharedMutex lLock;
  std::mutex lOrderLock;
  std::vector<std::string> lOrder;
  const auto lRecord = [&](const char* aWho) {
    std::lock_guard lGuard(lOrderLock);
    lOrder.push_back(aWho);
  };

  lLock.lock_shared();
  std::thread lWriter([&] {
    std::unique_lock lGuard(lLock);
    lRecord("writer");
  });
  if (!ReadersRefusedWithin(lLock, 10s)) {
    lLock.unlock_shared();
    lWriter.join();
    FAIL() << "a reader passed the waiting writer";
  }
  std::thread lLateReader([&] {
    std::shared_lock lGuard(lLock);
    lRecord("late reader");
  });
  std::this_thread::sleep_for(20ms);  // gives the late reader its chance to pass, should it be able to
  lRecord("first reader");
  lLock.unlock_shared();
  lWriter.join();
  lLateReader.join();
  EXPECT_EQ(lOrder, (std::vector<std::string>{"first reader", "writer", "late reader"}));
}

// Readers that overlap without a gap, as selling threads do, cannot keep a writer out.
TEST(WriterFirstSharedMutex, OverlappingReadersLetTheWriterIn) {
  WriterFirstSharedMutex lLock;
  std::atomic<bool> lStop{false};
  std::atomic<bool> lWritten{false};
  std::vector<std::thread> lReaders;
  for (int lIndex = 0; lIndex < 4; ++lIndex)
    lReaders.emplace_back([&] {
      while (!lStop) {
        std::shared_lock lGuard(lLock);
        std::this_thread::sleep_for(2ms);
      }
    });
  std::this_thread::sleep_for(20ms);
  std::thread lWriter([&] {
    std::unique_lock lGuard(lLock);
    lWritten = true;
  });
  const auto lEnd = std::chrono::steady_clock::now() + 10s;
  while (!lWritten && std::chrono::steady_clock::now() < lEnd) std::this_thread::sleep_for(1ms);
  const bool lWrittenWhileReading = lWritten;
  lStop = true;
  for (std::thread& lReader : lReaders) lReader.join();
  lWriter.join();
  EXPECT_TRUE(lWrittenWhileReading);
}

TEST(WriterFirstSharedMutex, TryLockRespectsBothModes) {
  WriterFirstSharedMutex lLock;
  ASSERT_TRUE(lLock.try_lock_shared());
  ASSERT_TRUE(lLock.try_lock_shared());
  EXPECT_FALSE(lLock.try_lock());
  lLock.unlock_shared();
  lLock.unlock_shared();
  ASSERT_TRUE(lLock.try_lock());
  EXPECT_FALSE(lLock.try_lock());
  EXPECT_FALSE(lLock.try_lock_shared());
  lLock.unlock();
  EXPECT_TRUE(lLock.try_lock_shared());
  lLock.unlock_shared();
}

}  // namespace
}  // namespace promoe
