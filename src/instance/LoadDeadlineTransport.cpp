/*
 * Narrows each request to what the running load has left, passes it to the wrapped transport and,
 * when it fails, works out whether the load's own limits were the cause. A set fDeadline is what
 * marks a load as running; BeginLoad sets it and EndLoad clears it. Send holds fLock before and
 * after the network call but not during it, so Cancel, LoadStopped and the abort callback can get
 * in while a request is in flight.
 */
#include "instance/LoadDeadlineTransport.h"

#include <algorithm>
#include <utility>

#include "base/BackgroundTaskRunner.h"

namespace promoe {

namespace {

using Clock = std::chrono::steady_clock;

constexpr const char* kCancelledText = "Load cancelled";
// A request cut to the time left that fails this close to the deadline failed because of it: the
// transport's clock and ours need not agree to the millisecond.
constexpr auto kDeadlineTolerance = std::chrono::milliseconds(100);

std::string DeadlineText(std::chrono::seconds aLimit) {
  return "Load deadline of " + std::to_string(aLimit.count()) + " s passed";
}

std::string LoadBoundText(uint64_t aLoadMaxBytes) {
  return "Answers of the load past " + std::to_string(aLoadMaxBytes) + " bytes refused";
}

}  // namespace

LoadDeadlineTransport::LoadDeadlineTransport(std::unique_ptr<IHttpTransport> aTransport)
    : fTransport(std::move(aTransport)) {}

// The bounds stay across loads, as BeginLoad resets only the count of bytes; outside a load only
// the first one applies.
void LoadDeadlineTransport::SetAnswerBounds(size_t aAnswerMaxBytes, uint64_t aLoadMaxBytes) {
  std::lock_guard lGuard(fLock);
  fAnswerMaxBytes = aAnswerMaxBytes;
  fLoadMaxBytes = aLoadMaxBytes;
}

bool LoadDeadlineTransport::LoadBoundPassed() const {
  std::lock_guard lGuard(fLock);
  return fLoadBoundPassed;
}

// Wipes the results of the previous load, so the owner must read them before starting another.
void LoadDeadlineTransport::BeginLoad(std::chrono::seconds aLimit) {
  std::lock_guard lGuard(fLock);
  fLoadBytes = 0;
  fLoadBoundPassed = false;
  fLimit = aLimit;
  fDeadline = Clock::now() + aLimit;
  fDeadlinePassed = false;
  fCancelled = false;
}

bool LoadDeadlineTransport::EndLoad() {
  std::lock_guard lGuard(fLock);
  // Only the deadline goes; the flags stay readable until the next BeginLoad.
  fDeadline.reset();
  return fDeadlinePassed;
}

void LoadDeadlineTransport::Cancel() {
  std::lock_guard lGuard(fLock);
  if (fDeadline) fCancelled = true;
}

bool LoadDeadlineTransport::Cancelled() const {
  std::lock_guard lGuard(fLock);
  return fCancelled;
}

bool LoadDeadlineTransport::LoadStopped() const {
  std::lock_guard lGuard(fLock);
  // The clock is compared here too, since fDeadlinePassed is set only once Send meets the
  // deadline.
  return fDeadline && (fCancelled || fDeadlinePassed || fLoadBoundPassed || Clock::now() >= *fDeadline);
}

HttpResponse LoadDeadlineTransport::Send(const HttpRequest& aRequest) {
  HttpRequest lRequest = aRequest;
  bool lCut = false;
  std::chrono::seconds lLimit{0};
  bool lLoadBoundCuts = false;
  {
    std::lock_guard lGuard(fLock);
    lRequest.fMaxBodyBytes = fAnswerMaxBytes;
    if (fDeadline) {
      if (fCancelled) return Failure(kCancelledText);
      if (fLoadBoundPassed || fLoadBytes >= fLoadMaxBytes) {
        fLoadBoundPassed = true;
        return Failure(LoadBoundText(fLoadMaxBytes));
      }
      // Cannot wrap below zero, as the test above has returned when nothing is left. With a load
      // bound of 1000, an answer bound of 500 and 900 bytes taken, the request may read 100.
      const uint64_t lLoadLeft = fLoadMaxBytes - fLoadBytes;
      if (lLoadLeft < lRequest.fMaxBodyBytes) {
        lRequest.fMaxBodyBytes = static_cast<size_t>(lLoadLeft);
        lLoadBoundCuts = true;
      }
      lLimit = fLimit;
      // Rounded down to whole milliseconds, so a remainder under 1 ms counts as passed.
      const auto lLeft = std::chrono::duration_cast<std::chrono::milliseconds>(*fDeadline - Clock::now());
      if (lLeft.count() <= 0) {
        fDeadlinePassed = true;
        return Failure(DeadlineText(lLimit));
      }
      // Must be worked out before the next line lowers the timeout: 30 s with 12 s left is a cut,
      // 10 s is not.
      lCut = lRequest.fTotalTimeout > lLeft;
      lRequest.fTotalTimeout = std::min(lRequest.fTotalTimeout, lLeft);
      lRequest.fConnectTimeout = std::min(lRequest.fConnectTimeout, lLeft);
    }
  }
  // MustAbort takes fLock, which is not recursive, so the lock must be free by now.
  lRequest.fAbort = [this, lOwnAbort = aRequest.fAbort] { return (lOwnAbort && lOwnAbort()) || MustAbort(); };
  HttpResponse lResponse = fTransport->Send(lRequest);
  std::lock_guard lGuard(fLock);
  // The load may have ended during the call, hence the new test of fDeadline; the body of a failed
  // answer counts too.
  if (fDeadline) fLoadBytes += lResponse.fBody.size();
  if (!lResponse.TransportFailed()) return lResponse;

  // An answer too large for its own bound, not the load's remainder, does not mark the load bound
  // as passed.
  if (fDeadline && lLoadBoundCuts && lResponse.fBodyTooLarge) {
    fLoadBoundPassed = true;
    lResponse.fErrorText = LoadBoundText(fLoadMaxBytes);
  } else if (fDeadline && fCancelled) {
    lResponse.fErrorText = kCancelledText;
  } else if (lCut && fDeadline && Clock::now() + kDeadlineTolerance >= *fDeadline) {
    // For a cut request failing 50 ms before the deadline this holds; at 200 ms before, the
    // transport's own text stays.
    fDeadlinePassed = true;
    lResponse.fErrorText = DeadlineText(lLimit) + ": " + lResponse.fErrorText;
  }
  return lResponse;
}

bool LoadDeadlineTransport::MustAbort() {
  {
    std::lock_guard lGuard(fLock);
    if (!fDeadline) return false;
    if (fCancelled) return true;
  }
  // Only a load is ended with the process: a transaction's look-up has its own short bound.
  return BackgroundTasks().Stopping();
}

HttpResponse LoadDeadlineTransport::Failure(const std::string& aText) {
  HttpResponse lResponse;
  lResponse.fErrorText = aText;
  return lResponse;
}

}  // namespace promoe
