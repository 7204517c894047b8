#pragma once

#include <chrono>
#include <functional>
#include <string>

namespace promoe {

// Timing and trust of the subscription client's connection. The defaults are those of the service;
// tests shorten the intervals.
struct WssClientSettings {
  // A ping every 30 s while connected.
  std::chrono::milliseconds fHeartBeatInterval{30000};
  // After a loss, a new attempt every 10 s, without limit.
  std::chrono::milliseconds fWatchDogInterval{10000};
  // How long Connect waits for the connection to open before it answers false (the transport keeps
  // trying in the background); also the bound on each attempt.
  std::chrono::milliseconds fConnectTimeout{10000};
  // PEM file of extra CA certificates trusted besides the system store, for a platform with a private
  // CA; empty for the system store alone.
  std::string fCaFile;
  // Asked while Connect waits and while the platform is asked for the address: true gives the wait up
  // at once, for a connection nobody waits for any more (the process ends). None by default.
  std::function<bool()> fCancelled;
};

}  // namespace promoe
