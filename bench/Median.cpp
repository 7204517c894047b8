/*
 * Sorts its own copy of the values, which must not be empty, and takes the middle.
 */
#include "Median.h"

#include <algorithm>

namespace promoe::bench {

double Median(std::vector<double> aValues) {
  std::sort(aValues.begin(), aValues.end());
  const size_t lMiddle = aValues.size() / 2;
  // For {1, 2, 4, 9} lMiddle is 2, giving (2 + 4) / 2 = 3.
  return aValues.size() % 2 == 1 ? aValues[lMiddle] : (aValues[lMiddle - 1] + aValues[lMiddle]) / 2;
}

}  // namespace promoe::bench
