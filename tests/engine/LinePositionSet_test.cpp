#include "evaluation/LinePositionSet.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace promoe::test {
namespace {

// Positions on both sides of each word and of the end of the in-place part, inserted out of order: each
// is found once inserted, its neighbours are not, and a second insertion says it was there.
TEST(LinePositionSetTest, FindsWhatWasInsertedOnBothSidesOfEachBoundary) {
  const uint32_t kPositions[] = {300, 0, 63, 64, 255, 256, 1000, 127};
  LinePositionSet lSet;
  EXPECT_TRUE(lSet.Empty());
  for (const uint32_t lPosition : kPositions) {
    SCOPED_TRACE(lPosition);
    EXPECT_FALSE(lSet.Contains(lPosition));
    EXPECT_TRUE(lSet.Insert(lPosition));
    EXPECT_TRUE(lSet.Contains(lPosition));
    EXPECT_FALSE(lSet.Insert(lPosition));
    EXPECT_FALSE(lSet.Empty());
  }
  for (const uint32_t lAbsent : {1u, 62u, 65u, 128u, 254u, 257u, 299u, 301u, 999u, 5000u})
    EXPECT_FALSE(lSet.Contains(lAbsent)) << lAbsent;
}

}  // namespace
}  // namespace promoe::test
