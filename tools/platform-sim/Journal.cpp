/*
 * Collects entries in a vector, with each method holding the mutex for its whole run, so the JSON
 * is a snapshot of one moment.
 */
#include "Journal.h"

namespace promoe::sim {

void Journal::Add(JournalEntry aEntry) {
  std::lock_guard lLock(fMutex);
  fEntries.push_back(std::move(aEntry));
}

void Journal::Clear() {
  std::lock_guard lLock(fMutex);
  fEntries.clear();
}

nlohmann::ordered_json Journal::ToJson() const {
  std::lock_guard lLock(fMutex);
  nlohmann::ordered_json lEntries = nlohmann::ordered_json::array();
  for (const JournalEntry& lEntry : fEntries) {
    // A list of pairs that each begin with a string becomes an object, and ordered_json keeps its
    // keys in this order.
    lEntries.push_back({{"method", lEntry.fMethod},
                        {"target", lEntry.fTarget},
                        {"command", lEntry.fCommand},
                        {"class", lEntry.fClassName},
                        {"body", lEntry.fBody},
                        {"status", lEntry.fStatus}});
  }
  return lEntries;
}

}  // namespace promoe::sim
