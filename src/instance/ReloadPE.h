#pragma once

#include <chrono>
#include <cstdint>
#include <functional>

namespace promoe {

// The one entry for reloads: RELOAD (0, false), the reload that OPEN programs after a start from
// cache files (StartReloadDelaySec, true) and the push notifications of the reload manager (the
// message's delay limit, false).
//
// On the caller's thread it chooses the random delay (0 to aRandomDelay - 1 seconds when
// aRandomDelay > 0), and under gReloadLock either refuses the request, when another programmed
// reload is still pending and this is not the reload after start, or programs it for now plus the
// delay. It sends the ReloadReceived report and hands an accepted request to the reload queue
// (ReloadQueue): at most one reload runs and one waits, and a request joins the reload that will
// serve it. The background reload waits its delay, duplicates the current instance, loads the
// duplicate from the platform into its own temporary directory without any lock, and on success
// swaps it into gPromoE under the exclusive lock (which waits for the transactions in flight),
// resetting the old instance and moving the cache files into place; on failure, or when a later
// OPEN has cancelled it, the old instance keeps serving and the temporary directory is removed. The
// outcome reaches only the logs and the reports; the answer is true whenever it returns. Throws when
// no OPEN has created an instance yet.
bool ReloadPE(int32_t aRandomDelay, bool aReloadAfterStart);

// Called by an OPEN that is about to replace the instance: the reloads requested so far are copies
// of the instance it replaces. The waiting one is dropped, the running one ends its delay or its
// load at once and swaps nothing in, and no programmed reload is pending any more.
void CancelReloads();

// How the reload picks and waits its delay, replaceable so that tests do not wait.
struct ReloadTiming {
  // A whole number of seconds from 0 to aLimit - 1, uniformly drawn; aLimit > 0.
  std::function<int32_t(int32_t aLimit)> fRandomSeconds;
  // Waits aDuration before the load; false when the reload is to be dropped instead. Whatever it
  // answers, a reload that OPEN cancelled meanwhile is dropped.
  std::function<bool(std::chrono::milliseconds aDuration)> fSleep;
};

// Replaces the timing; an empty member restores its default (a uniform generator; a wait on the
// background tasks, which ends early when the process ends or OPEN cancels the reload).
void SetReloadTiming(ReloadTiming aTiming);

}  // namespace promoe
