#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "platform/IHttpTransport.h"

namespace promoe {

// The pause of the transaction look-ups after the platform was found unreachable. Once one look-up
// could not connect or had no answer within its bound, the look-ups that follow fail at once for the
// window instead of each waiting for its own bound: the tills go on selling without the platform's
// answers, and a platform that struggles is not asked again by every till at once. The first look-up
// after the window asks the platform again. A window of 0 never pauses.
//
// Threads: every operation may be called from any thread.
class LookupBackOffWindow {
 public:
  explicit LookupBackOffWindow(std::chrono::milliseconds aWindow = std::chrono::milliseconds(0));

  void SetWindow(std::chrono::milliseconds aWindow);
  std::chrono::milliseconds Window() const;
  // Empty while look-ups may ask the platform; inside a window, the text a refused look-up reports.
  std::string Refusal() const;
  // A look-up's transport failure. Opens a window unless one is open, and answers whether it did.
  bool Failed(const std::string& aError);

 private:
  using Clock = std::chrono::steady_clock;

  mutable std::mutex fLock;
  std::chrono::milliseconds fWindow;        // guarded by fLock
  std::optional<Clock::time_point> fUntil;  // end of the open window; guarded by fLock
  std::string fReason;                      // what opened it; guarded by fLock
};

// The transport of one look-up: refuses at once inside a window of aBackOff, and opens one on a
// transport failure, telling aOnPause (once per window) why.
class LookupTransport : public IHttpTransport {
 public:
  LookupTransport(std::shared_ptr<IHttpTransport> aTransport, LookupBackOffWindow& aBackOff,
                  std::function<void(const std::string& aError)> aOnPause);

  HttpResponse Send(const HttpRequest& aRequest) override;

 private:
  const std::shared_ptr<IHttpTransport> fTransport;
  LookupBackOffWindow& fBackOff;
  const std::function<void(const std::string&)> fOnPause;
};

}  // namespace promoe
