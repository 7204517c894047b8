/*
 * Spares look-ups the wait for a platform that has just failed. LookupTransport asks the shared
 * window for a refusal before sending and reports transport failures to it afterwards; the
 * window's lock is not held while a request is under way.
 */
#include "platform/LookupBackOffWindow.h"

#include <utility>

namespace promoe {

namespace {

// 5000 ms reads "5 s", 1500 ms stays "1500 ms".
std::string DurationText(std::chrono::milliseconds aDuration) {
  if (aDuration.count() % 1000 == 0) return std::to_string(aDuration.count() / 1000) + " s";
  return std::to_string(aDuration.count()) + " ms";
}

}  // namespace

LookupBackOffWindow::LookupBackOffWindow(std::chrono::milliseconds aWindow) : fWindow(aWindow) {}

void LookupBackOffWindow::SetWindow(std::chrono::milliseconds aWindow) {
  std::lock_guard lGuard(fLock);
  fWindow = aWindow;
}

std::chrono::milliseconds LookupBackOffWindow::Window() const {
  std::lock_guard lGuard(fLock);
  return fWindow;
}

std::string LookupBackOffWindow::Refusal() const {
  std::lock_guard lGuard(fLock);
  // The end itself is outside the window. Look-ups arriving together after it may all be sent,
  // until one fails.
  if (!fUntil || Clock::now() >= *fUntil) return {};
  return "Platform look-ups paused for " + DurationText(fWindow) + " after: " + fReason;
}

bool LookupBackOffWindow::Failed(const std::string& aError) {
  std::lock_guard lGuard(fLock);
  if (fWindow.count() <= 0) return false;
  const Clock::time_point lNow = Clock::now();
  // A look-up sent before the window opened may fail inside it: it neither prolongs the pause nor
  // changes the reason, and the false keeps fOnPause from being called again.
  if (fUntil && lNow < *fUntil) return false;
  fUntil = lNow + fWindow;
  fReason = aError;
  return true;
}

LookupTransport::LookupTransport(std::shared_ptr<IHttpTransport> aTransport, LookupBackOffWindow& aBackOff,
                                 std::function<void(const std::string&)> aOnPause)
    : fTransport(std::move(aTransport)), fBackOff(aBackOff), fOnPause(std::move(aOnPause)) {}

HttpResponse LookupTransport::Send(const HttpRequest& aRequest) {
  HttpResponse lResponse;
  lResponse.fErrorText = fBackOff.Refusal();
  if (!lResponse.fErrorText.empty()) return lResponse;
  lResponse = fTransport->Send(aRequest);
  if (lResponse.TransportFailed() && fBackOff.Failed(lResponse.fErrorText) && fOnPause) fOnPause(lResponse.fErrorText);
  return lResponse;
}

}  // namespace promoe
