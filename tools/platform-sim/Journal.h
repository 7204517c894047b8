#pragma once

#include <mutex>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace promoe::sim {

// One request as the journal keeps it. Status 0: the connection was closed without an answer.
struct JournalEntry {
  std::string fMethod;
  std::string fTarget;     // path and query, decoded
  std::string fCommand;    // command name for the command endpoint, else empty
  std::string fClassName;  // class of the resource, of the view, or of the command's class(...) argument
  std::string fBody;
  int fStatus = 0;
};

// The requests the simulator has served, in order of arrival, for tests to read what the library sent.
// Shared by the connection threads.
class Journal {
 public:
  Journal() = default;
  Journal(const Journal&) = delete;
  Journal& operator=(const Journal&) = delete;

  void Add(JournalEntry aEntry);
  void Clear();
  // [{"method", "target", "command", "class", "body", "status"}, ...]
  nlohmann::ordered_json ToJson() const;

 private:
  mutable std::mutex fMutex;
  std::vector<JournalEntry> fEntries;  // guarded by fMutex
};

}  // namespace promoe::sim
