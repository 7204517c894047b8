#pragma once

#include <chrono>
#include <cstdint>
#include <limits>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "platform/IHttpTransport.h"

namespace promoe {

// The HTTP transport under an instance's platform client, which bounds the catalogue load as a
// whole. Each request has its own bound, but a load makes hundreds of them, so a platform that
// answers slowly, or never for one class, could otherwise keep a load (and an OPEN) going for hours.
//
// Between BeginLoad and EndLoad every request must end by the load's deadline: its own timeouts are
// cut to the time left, and once the deadline has passed, requests fail at once without being sent.
// The loader sees these as transport failures, so it goes on with the cache files as for a platform
// that does not answer, and the owner counts the load as failed. Outside a load (the transaction
// look-ups) requests keep their own bounds.
//
// Cancel makes every later request of the load, and the one in flight, fail at once: for a load
// nobody wants any more (replaced by a later OPEN). It has no effect outside a load, so an instance
// that serves never loses its look-ups to it. The end of the process ends a load in flight the same
// way.
//
// Every answer is also bounded in size (SetAnswerBounds), and during a load the answers together: an
// answer past either bound is refused as a transport failure, read no further than the bound, and
// once the load's answers reach their bound its later requests fail at once, as past the deadline.
//
// Threads: the load and the transaction look-ups call Send; Cancel may come from any thread.
class LoadDeadlineTransport : public IHttpTransport {
 public:
  explicit LoadDeadlineTransport(std::unique_ptr<IHttpTransport> aTransport);

  // Most bytes of one answer, and of all the answers of one load.
  void SetAnswerBounds(size_t aAnswerMaxBytes, uint64_t aLoadMaxBytes);
  void BeginLoad(std::chrono::seconds aLimit);
  // Answers whether the deadline refused or cut a request of the load.
  bool EndLoad();
  void Cancel();
  // Whether the load running, or the last one, was cancelled.
  bool Cancelled() const;
  // Whether the answers of the load running, or of the last one, reached the load's bound.
  bool LoadBoundPassed() const;
  // During a load: whether its deadline or its bound has passed or it was cancelled, so that no
  // further request of it can succeed. False outside a load.
  bool LoadStopped() const;

  HttpResponse Send(const HttpRequest& aRequest) override;

 private:
  // True when the request in flight must stop now.
  bool MustAbort();
  static HttpResponse Failure(const std::string& aText);

  const std::unique_ptr<IHttpTransport> fTransport;
  mutable std::mutex fLock;
  std::optional<std::chrono::steady_clock::time_point> fDeadline;  // during a load; guarded by fLock
  std::chrono::seconds fLimit{0};                                  // guarded by fLock
  bool fDeadlinePassed = false;                                    // guarded by fLock
  bool fCancelled = false;                                         // guarded by fLock
  size_t fAnswerMaxBytes = std::numeric_limits<size_t>::max();     // guarded by fLock
  uint64_t fLoadMaxBytes = std::numeric_limits<uint64_t>::max();   // guarded by fLock
  uint64_t fLoadBytes = 0;                                         // answers of the load; guarded by fLock
  bool fLoadBoundPassed = false;                                   // guarded by fLock
};

}  // namespace promoe
