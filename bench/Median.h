#pragma once

#include <vector>

namespace promoe::bench {

// The middle value of the figures of several rounds (the mean of the two middle ones for an even
// count), which one round disturbed by the machine's other work does not move.
double Median(std::vector<double> aValues);

}  // namespace promoe::bench
