#pragma once

#include <string>

namespace promoe {

// A raffle ticket allocated by the platform to a transaction.
struct tZR_RaffleTicket {
  std::string fCode;
  std::string fContestCode;  // left empty by the platform look-up
  std::string fAllocationId;
  std::string fExpirationDateTime;  // the platform's text, as received
};

}  // namespace promoe
