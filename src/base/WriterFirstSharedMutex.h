#pragma once

#include <condition_variable>
#include <cstdint>
#include <mutex>

namespace promoe {

// A reader-writer lock that lets a waiting writer in before the readers that arrive after it.
//
// The instance lock needs this: selling threads take it shared back to back, and a lock that lets
// new readers pass a waiting writer can keep OPEN or the swap of a reload waiting for as long as the
// host keeps selling. Here the readers that hold the lock when a writer begins to wait finish their
// call, then the writer goes, then the readers that came meanwhile. Writes are rare (a start, a
// swap), so readers cannot be starved in turn.
//
// Meets the SharedMutex requirements, so std::shared_lock and std::unique_lock work with it. Not
// recursive: a thread that holds it in either mode must not take it again.
class WriterFirstSharedMutex {
 public:
  WriterFirstSharedMutex() = default;
  WriterFirstSharedMutex(const WriterFirstSharedMutex&) = delete;
  WriterFirstSharedMutex& operator=(const WriterFirstSharedMutex&) = delete;

  void lock();
  bool try_lock();
  void unlock();

  // Waits while a writer holds the lock or waits for it.
  void lock_shared();
  // False while a writer holds the lock or waits for it.
  bool try_lock_shared();
  void unlock_shared();

 private:
  std::mutex fMutex;
  std::condition_variable fReadersMayEnter;  // the writer left and none waits
  std::condition_variable fWriterMayEnter;   // the last reader or the writer left
  uint32_t fReaders = 0;                     // guarded by fMutex
  uint32_t fWritersWaiting = 0;              // guarded by fMutex
  bool fWriter = false;                      // guarded by fMutex
};

}  // namespace promoe
