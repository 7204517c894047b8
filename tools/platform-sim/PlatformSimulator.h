#pragma once

#include <atomic>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>

#include "Dataset.h"
#include "Fault.h"
#include "Journal.h"
#include "PushHub.h"
#include "RaffleDesk.h"
#include "SimExchange.h"

namespace promoe::sim {

// The data platform as the library sees it: routes each request to the REST resources, the command endpoint or
// the admin endpoint, checks the bearer token, applies the faults in force and records the request in the
// journal. Independent of the transport; called from several connection threads at once.
//
// The dataset is swapped whole by a reload; a request works on the dataset it started with.
class PlatformSimulator {
 public:
  PlatformSimulator(std::shared_ptr<const Dataset> aData, std::filesystem::path aDirectory, std::string aToken);
  PlatformSimulator(const PlatformSimulator&) = delete;
  PlatformSimulator& operator=(const PlatformSimulator&) = delete;

  SimResponse Handle(const SimRequest& aRequest);

  // The port the listener got, for the addresses the simulator gives out.
  void SetPort(unsigned short aPort) { fPort = aPort; }

  // The admin operations.
  FaultTable& Faults() { return fFaults; }
  const Journal& RequestJournal() const { return fJournal; }
  // The notification service behind the WebSocket endpoint /{env}/ws.
  PushHub& Push() { return fPush; }
  // Clears the faults, the journal and the frames the notification service received, and starts the raffle
  // pools again. WebSocket connections stay open.
  void Reset();
  // Loads the dataset again from its directory, or from aDirectory when not empty, and swaps it in; the raffle
  // pools start again. Throws std::runtime_error and keeps the current dataset when the load fails.
  size_t ReloadData(const std::filesystem::path& aDirectory);

 private:
  std::shared_ptr<const Dataset> Data() const;
  bool Authorized(const SimRequest& aRequest) const;

  const std::string fToken;
  std::atomic<unsigned short> fPort{0};
  mutable std::mutex fDataMutex;
  std::shared_ptr<const Dataset> fData;  // guarded by fDataMutex
  std::filesystem::path fDirectory;      // guarded by fDataMutex
  FaultTable fFaults;
  Journal fJournal;
  PushHub fPush{fJournal};
  RaffleDesk fRaffles;
};

}  // namespace promoe::sim
