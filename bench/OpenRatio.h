#pragma once

namespace promoe::bench {

// OPEN from cache files of two synthetic catalogues of aSmall and aLarge definitions (one store
// each), alternated aRounds times in this process after one OPEN of each from the simulator; prints
// each round's seconds, the medians, the large-to-small ratio of the medians (aLarge / aSmall is
// linear) and the resident memory after each catalogue's last OPEN. Answers the process exit code.
int RunOpenRatio(int aSmall, int aLarge, int aRounds);

}  // namespace promoe::bench
