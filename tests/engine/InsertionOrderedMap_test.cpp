#include "engine/InsertionOrderedMap.h"

#include <gtest/gtest.h>

#include <string>

namespace promoe::test {
namespace {

// Codes come back in the order they first appeared, each with its own sum, whether few (found by a scan)
// or many (found through the hash made when they grew), and across the moment the hash is made.
TEST(InsertionOrderedMapTest, SumsPerCodeInFirstAppearanceOrder) {
  for (const int lCodes : {1, 3, 8, 9, 40}) {
    SCOPED_TRACE(lCodes);
    InsertionOrderedMap<int> lMap;
    // Codes descending, so that the order of first appearance is not the sorted order; each code's
    // first visit adds 1, its revisits (after every later code) add 10.
    for (int lRound = 0; lRound < 3; ++lRound)
      for (int lCode = lCodes - 1; lCode >= 0; --lCode) lMap["C" + std::to_string(lCode)] += lRound == 0 ? 1 : 10;
    int lExpectedCode = lCodes - 1;
    for (const auto& [lCode, lSum] : lMap) {
      EXPECT_EQ(lCode, "C" + std::to_string(lExpectedCode--));
      EXPECT_EQ(lSum, 21);
    }
    EXPECT_EQ(lExpectedCode, -1);
  }
}

}  // namespace
}  // namespace promoe::test
