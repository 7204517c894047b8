/*
 * One mutex guards two counts and a flag, and two condition variables keep waiting readers and
 * writers apart. A writer announces itself before it waits, which closes the door to new readers;
 * the last reader or the leaving writer then wakes whoever may go next.
 */
#include "base/WriterFirstSharedMutex.h"

namespace promoe {

void WriterFirstSharedMutex::lock() {
  std::unique_lock lGuard(fMutex);
  // Counted before the wait, so lock_shared holds back new readers while this writer waits.
  ++fWritersWaiting;
  fWriterMayEnter.wait(lGuard, [this] { return !fWriter && fReaders == 0; });
  --fWritersWaiting;
  fWriter = true;
}

bool WriterFirstSharedMutex::try_lock() {
  std::lock_guard lGuard(fMutex);
  // Waiting writers are not considered, so this call can take a free lock ahead of them.
  if (fWriter || fReaders > 0) return false;
  fWriter = true;
  return true;
}

void WriterFirstSharedMutex::unlock() {
  std::lock_guard lGuard(fMutex);
  fWriter = false;
  // Another waiting writer goes first; the readers are woken by the last writer to leave.
  if (fWritersWaiting > 0)
    fWriterMayEnter.notify_one();
  else
    fReadersMayEnter.notify_all();
}

void WriterFirstSharedMutex::lock_shared() {
  std::unique_lock lGuard(fMutex);
  fReadersMayEnter.wait(lGuard, [this] { return !fWriter && fWritersWaiting == 0; });
  ++fReaders;
}

bool WriterFirstSharedMutex::try_lock_shared() {
  std::lock_guard lGuard(fMutex);
  if (fWriter || fWritersWaiting > 0) return false;
  ++fReaders;
  return true;
}

void WriterFirstSharedMutex::unlock_shared() {
  std::lock_guard lGuard(fMutex);
  if (--fReaders == 0 && fWritersWaiting > 0) fWriterMayEnter.notify_one();
}

}  // namespace promoe
