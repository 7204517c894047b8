/*
 * Serves each request with the next slice of the contest's ticket list. Only a count per contest
 * is remembered, so callers must pass the same tickets in the same order until Reset.
 */
#include "RaffleDesk.h"

#include <algorithm>

#include "CaseFold.h"

namespace promoe::sim {

RaffleDesk::Allocation RaffleDesk::Allocate(const std::vector<RafflePool>& aPools, const std::string& aContest,
                                            int aCount, bool aAtLeastOne) {
  const auto lPool = std::find_if(aPools.begin(), aPools.end(),
                                  [&](const RafflePool& aPool) { return SameText(aPool.fContest, aContest); });
  if (lPool == aPools.end()) return {{}, {}, "Contest not found: " + aContest};
  // Must precede the casts to size_t, which would turn a negative count into a huge one.
  if (aCount <= 0) return {{}, {}, "The number of tickets must be at least 1"};
  std::lock_guard lLock(fMutex);
  size_t& lHandedOut = fHandedOut[Fold(aContest)];
  // The min keeps the unsigned subtraction from wrapping if the pool is now shorter than the
  // count.
  const size_t lLeft = lPool->fTickets.size() - std::min(lHandedOut, lPool->fTickets.size());
  if (lLeft < static_cast<size_t>(aCount) && !(aAtLeastOne && lLeft > 0))
    return {{}, {}, "Not enough raffle tickets left for contest " + aContest};
  // With 5 tickets, 3 handed out and 4 wanted, aAtLeastOne gives the last 2; without it the
  // request has already failed.
  const size_t lGiven = std::min(lLeft, static_cast<size_t>(aCount));
  Allocation lAllocation{{}, lPool->fExpiration, {}};
  lAllocation.fTickets.assign(lPool->fTickets.begin() + lHandedOut, lPool->fTickets.begin() + lHandedOut + lGiven);
  lHandedOut += lGiven;
  return lAllocation;
}

void RaffleDesk::Reset() {
  std::lock_guard lLock(fMutex);
  fHandedOut.clear();
}

}  // namespace promoe::sim
