/*
 * Moves batches of finished log lines from a bounded queue to a log file on a background thread.
 * Push never waits: lines the queue refuses are added to an atomic total, which the loop in
 * Execute turns into a report line in the file. To end, Stop shuts the queue down, the loop goes
 * on writing what it pops until a wait times out, and a promise then tells a bounded Stop that the
 * work is done. Start needs an object owned by a shared_ptr, which Create provides.
 */
#include "base/tZR_LogThread.h"

#include <algorithm>

#include "base/LogFile.h"
#include "base/LogThreadRegistry.h"
#include "base/ThreadWaits.h"

namespace promoe {

std::shared_ptr<tZR_LogThread> tZR_LogThread::Create(std::shared_ptr<LogFile> aFile, LogThreadHooks aHooks) {
  return std::shared_ptr<tZR_LogThread>(new tZR_LogThread(std::move(aFile), std::move(aHooks)));
}

tZR_LogThread::tZR_LogThread(std::shared_ptr<LogFile> aFile, LogThreadHooks aHooks)
    : fFile(std::move(aFile)),
      fHooks(std::move(aHooks)),
      fQueue(kQueueDepth, kPopWait),
      fFinishedSignal(fFinished.get_future()) {
  fLastDropReportTick = TickCount();
  RegisterLogThread(*this);
}

tZR_LogThread::~tZR_LogThread() {
  UnregisterLogThread(*this);
  fTerminated.store(true);
  fQueue.ShutDown();
  // Not joinable when Start was never called or an earlier Stop has joined or detached the thread.
  if (!fThread.joinable()) return;
  // The last reference may be the thread's own, once it has let go of everything else.
  if (fThread.get_id() == std::this_thread::get_id())
    fThread.detach();
  else
    Stop(ThreadWaitBound());
}

void tZR_LogThread::Start() {
  fThread = std::thread([lSelf = shared_from_this()] {
    lSelf->Execute();
    lSelf->fFinished.set_value();
  });
}

void tZR_LogThread::Push(LogLineList&& aLines, bool aWake) {
  // Counted before the move, since a refused batch may no longer hold its lines.
  const auto lCount = static_cast<int64_t>(aLines.Count());
  if (!fQueue.TryPush(std::move(aLines), aWake)) fDroppedTotal.fetch_add(lCount);
}

void tZR_LogThread::Stop(std::optional<std::chrono::milliseconds> aMaxWait) {
  fTerminated.store(true);
  fQueue.ShutDown();
  if (!fThread.joinable()) return;
  // While the library ends, the thread's own exit may need the loader lock that the caller holds: its
  // work is waited for, within the bound, and the thread is never joined.
  if (const auto lEndBound = ThreadWaitBound()) {
    // The shorter limit wins: a bound of 200 ms and a aMaxWait of 500 ms wait 200 ms.
    fFinishedSignal.wait_for(std::min(*lEndBound, aMaxWait.value_or(*lEndBound)));
    fThread.detach();
    return;
  }
  if (aMaxWait && fFinishedSignal.wait_for(*aMaxWait) == std::future_status::timeout) {
    fThread.detach();
    return;
  }
  fThread.join();
}

void tZR_LogThread::WriteLeftLinesAtProcessEnd() {
  std::string lText;
  // Skips the lines already in the file. With 5 written and batches of 3 and 4 lines, the first is
  // passed over, the second is added from index 2, and later ones whole.
  const auto lAppend = [&lText](const LogLineList& aBatch, uint64_t& aSkip) {
    if (aSkip >= aBatch.Count()) {
      aSkip -= aBatch.Count();
      return;
    }
    aBatch.AppendText(lText, static_cast<size_t>(aSkip), aBatch.Count());
    aSkip = 0;
  };
  if (fWriting.load()) {
    uint64_t lWritten = fFile->Counter() - fCounterBefore.load();
    for (const LogLineList& lBatch : fInHand) lAppend(lBatch, lWritten);
  }
  std::vector<LogLineList> lQueued;
  if (fQueue.TryTakeAll(lQueued)) {
    uint64_t lNone = 0;
    for (const LogLineList& lBatch : lQueued) lAppend(lBatch, lNone);
  }
  if (!lText.empty()) fFile->AppendDirectly(lText);
}

void tZR_LogThread::Execute() {
  for (;;) {
    if (fHooks.fBeforePop) fHooks.fBeforePop();
    switch (fQueue.PopAll(fInHand)) {
      case tkLogPopResult::lpr_Popped:
        // Stored before fWriting is set, so whoever sees fWriting true finds the count that
        // belongs to this batch.
        fCounterBefore.store(fFile->Counter());
        fWriting.store(true);
        if (fHooks.fBeforeWrite) fHooks.fBeforeWrite();
        // Queued lines are always drained, whatever the termination request says.
        try {
          // An exception leaving the thread function would end the process, so a failed write
          // costs at most this batch.
          fFile->WriteToFile(fInHand);
        } catch (...) {
        }
        fWriting.store(false);
        fQueue.Recycle(fInHand);
        ReportDrops();
        break;
      case tkLogPopResult::lpr_TimedOut:
        fFile->CloseIdle();
        ReportDrops();
        // Checked only after an empty wait, so lines still queued are written before the thread
        // ends.
        if (fQueue.IsShutDown() || fTerminated.load()) return;
        break;
      case tkLogPopResult::lpr_Abandoned:
        return;
    }
  }
}

void tZR_LogThread::ReportDrops() {
  const uint32_t lTick = TickCount();
  if (lTick - fLastDropReportTick < kDropReportInterval) return;  // unsigned: wrap-around is harmless
  fLastDropReportTick = lTick;
  const int64_t lTotal = fDroppedTotal.load();
  if (lTotal <= fDroppedLastReported) return;
  const int64_t lDropped = lTotal - fDroppedLastReported;
  // With 100 reported and a total of 120, the line says 20 dropped.
  fDroppedLastReported = lTotal;
  try {
    const std::string lLine = FormatLogStamp() + " - WARN - Log backpressure: dropped " + std::to_string(lDropped) +
                              " lines (total=" + std::to_string(lTotal) + ").";
    fFile->WriteToFile(std::span<const std::string>(&lLine, 1));
  } catch (...) {
  }
}

uint32_t tZR_LogThread::TickCount() const {
  if (fHooks.fTickCount) return fHooks.fTickCount();
  // The cast keeps the low 32 bits, which wrap after about 49.7 days; only differences are used.
  return static_cast<uint32_t>(
      std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
          .count());
}

}  // namespace promoe
