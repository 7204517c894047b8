#pragma once

#include "RequestTarget.h"
#include "SimExchange.h"

namespace promoe::sim {

class PlatformSimulator;

// The test hooks under /_admin, on the same port, without token:
//   POST /_admin/fault   {"kind": "down"|"delay"|"status500"|"malformed"|"truncated"|"none", "ms": N,
//                         "target": class, command or "*", "count": N}
//   POST /_admin/reset   clears faults and journal, starts the raffle pools again
//   POST /_admin/data    reloads the dataset, from {"dir": path} when given
//   GET  /_admin/journal the journal as a JSON array
SimResponse AnswerAdmin(PlatformSimulator& aSimulator, const SimRequest& aRequest, const RequestTarget& aTarget);

}  // namespace promoe::sim
