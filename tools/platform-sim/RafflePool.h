#pragma once

#include <string>
#include <vector>

namespace promoe::sim {

// The tickets of one contest, from "_raffle.json": an array of
// {"contest": code, "expiration": text, "tickets": [code, ...]}. Tickets are handed out in this order.
struct RafflePool {
  std::string fContest;
  std::string fExpiration;
  std::vector<std::string> fTickets;
};

}  // namespace promoe::sim
