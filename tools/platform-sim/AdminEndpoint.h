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
//   GET  /_admin/ws      the notification service: its connections with their subscriptions, the frames received
//   POST /_admin/push    {"service", "stores": [...], "randomDelay": N} sends a reload notification to the
//                        service's subscribers; any other body is sent as it stands to every connection
//   POST /_admin/drop    closes every WebSocket connection abruptly
SimResponse AnswerAdmin(PlatformSimulator& aSimulator, const SimRequest& aRequest, const RequestTarget& aTarget);

}  // namespace promoe::sim
