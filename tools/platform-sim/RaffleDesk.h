#pragma once

#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "RafflePool.h"

namespace promoe::sim {

// Hands out the raffle tickets of the dataset's contests, each ticket once, in the order of its pool.
// Shared by the connection threads; a reset or a dataset reload starts every pool again.
class RaffleDesk {
 public:
  struct Allocation {
    std::vector<std::string> fTickets;
    std::string fExpiration;
    std::string fError;  // not empty when no ticket was handed out
  };

  RaffleDesk() = default;
  RaffleDesk(const RaffleDesk&) = delete;
  RaffleDesk& operator=(const RaffleDesk&) = delete;

  // aCount tickets of the contest. When fewer remain, all that remain if aAtLeastOne and at least one does;
  // otherwise none and an error.
  Allocation Allocate(const std::vector<RafflePool>& aPools, const std::string& aContest, int aCount, bool aAtLeastOne);
  void Reset();

 private:
  std::mutex fMutex;
  std::map<std::string, size_t> fHandedOut;  // folded contest -> tickets handed out; guarded by fMutex
};

}  // namespace promoe::sim
