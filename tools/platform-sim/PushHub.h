#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "Journal.h"
#include "PushConnection.h"
#include "ReloadNotification.h"

namespace promoe::sim {

// The notification service: the open WebSocket connections, what each has subscribed to, and every text frame
// received. "WSregister" adds the services of its recipients object to the connection's subscriptions,
// "WSderegister" removes them; both are also recorded in the journal (method "WS", status 101). Shared by the
// connection threads.
class PushHub {
 public:
  explicit PushHub(Journal& aJournal) : fJournal(aJournal) {}
  PushHub(const PushHub&) = delete;
  PushHub& operator=(const PushHub&) = delete;

  // A connection opened on /{aEnvironment}/ws; its id.
  uint64_t Add(std::weak_ptr<PushConnection> aConnection, std::string aEnvironment);
  void Remove(uint64_t aId);
  void Received(uint64_t aId, const std::string& aText);

  // Sends the notification to each connection subscribed to its service (service ids match without regard to
  // case), with that subscription's container; the number of connections it went to.
  size_t Push(const ReloadNotification& aNotification);
  // Sends aText as it stands to every connection.
  size_t PushText(const std::string& aText);
  // Closes every connection abruptly; how many there were.
  size_t DropAll();

  // Forgets the frames received; connections and subscriptions stay.
  void ClearMessages();
  // {"connections": [{"id", "environment", "services": [{"id", "container"}]}],
  //  "messages": [{"connection", "method", "text"}]}: method is the envelope's, empty when the frame has none.
  nlohmann::ordered_json ToJson() const;

 private:
  struct Subscription {
    std::string fId;  // as registered
    std::string fContainer;
  };
  struct Connection {
    std::weak_ptr<PushConnection> fConnection;
    std::string fEnvironment;
    std::map<std::string, Subscription> fServices;  // by folded id
  };
  struct Message {
    uint64_t fConnection;
    std::string fMethod;
    std::string fText;
  };

  std::vector<std::shared_ptr<PushConnection>> Live(std::vector<std::string>* aContainers,
                                                    const std::string& aService) const;

  Journal& fJournal;
  mutable std::mutex fMutex;
  std::map<uint64_t, Connection> fConnections;  // guarded by fMutex
  std::vector<Message> fMessages;               // guarded by fMutex
  uint64_t fNextId = 1;                         // guarded by fMutex
};

}  // namespace promoe::sim
