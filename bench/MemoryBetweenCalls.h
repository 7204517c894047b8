#pragma once

namespace promoe::bench {

// Page faults and processor time per APPLYPROMO, from a long-lived worker thread and from a thread
// started for the call, at EngineTrace off and full, with glibc's allocator at its defaults and with
// the host's tunable that keeps freed memory (kKeepMemoryTunables). Each of aRounds rounds runs this
// program twice as "memory-round", once per allocator setting, alternating which goes first; the
// figures are the medians over the rounds, the processor time as a ratio to the long-lived worker at
// the defaults of the same round.
int RunMemoryBetweenCalls(int aRounds);

// One process of a round: opens the evaluation catalogue, measures, and prints one line per figure.
int RunMemoryRound();

}  // namespace promoe::bench
