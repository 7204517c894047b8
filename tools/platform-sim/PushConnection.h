#pragma once

#include <string>

namespace promoe::sim {

// One subscriber's WebSocket connection as the notification hub sees it. Both calls may come from any thread;
// the connection carries them out on its own strand.
class PushConnection {
 public:
  virtual ~PushConnection() = default;
  // Queues one text frame.
  virtual void Send(std::string aText) = 0;
  // Closes the connection abruptly, as a lost network would.
  virtual void Drop() = 0;
};

}  // namespace promoe::sim
