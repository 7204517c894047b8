#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "InstanceLog.h"

namespace promoe {

// The platform look-ups that failed during one APPLYPROMO call.
struct FailedLookups {
  std::vector<std::string> fLookups;   // "price of 100231 in PG-MEMBER", "membership of customer LC-1 in cluster GOLD"
  std::vector<std::string> fMessages;  // what the platform client said

  bool Empty() const { return fLookups.empty() && fMessages.empty(); }
};

// Follows the instance log of the current directory (LogFiles/PromoEngine) call by call: the library
// tells its host nothing of a failed look-up but its log lines, which its log thread writes after the
// call has answered. The lines of a call are those of the instance that served it after the previous
// call's "End ApplyPromo" (or after OPEN's verdict), up to its own. A look-up made while look-ups are
// paused after a failure asks nothing and logs no error, so the pause is remembered from call to call.
// Which look-up failed is told by the trace lines where EngineTrace writes them (full); the client's
// message always.
class FailedLookupsOfCalls {
 public:
  // aBeforeOpen: where the instance log stood before the OPEN of the instance that serves the calls.
  explicit FailedLookupsOfCalls(InstanceLogPosition aBeforeOpen) : fBeforeOpen(std::move(aBeforeOpen)) {}

  // The failed look-ups of the call that evaluated transaction aTransaction, which has just answered;
  // empty when there were none or its lines did not come within two seconds.
  FailedLookups Next(const std::string& aTransaction);

 private:
  struct Pause {
    int64_t fUntil;  // milliseconds since the epoch, as the log's time stamps tell them
    std::string fMessage;
  };

  const InstanceLogPosition fBeforeOpen;
  std::filesystem::path fLog;
  std::optional<std::streamoff> fOffset;  // where the next call's lines begin
  std::optional<Pause> fPause;
};

// "warning: grocery.xml: transaction T: platform look-ups failed (price of 100231 in PG-MEMBER): Couldn't
// connect to server; the answer may differ from one with the platform up".
std::string FailedLookupsWarning(const std::string& aBasket, const std::string& aTransaction,
                                 const FailedLookups& aFailed);

}  // namespace promoe
