#include "document/TTriggerNrs.h"

#include <gtest/gtest.h>

namespace promoe {
namespace {

TEST(TTriggerNrs, EachNumberOnceInOrderOfFirstUse) {
  TTriggerNrs lNrs{3, 1, 3};
  lNrs.Add(10);
  lNrs.Add(1);
  EXPECT_EQ(lNrs.Text(), "3,1,10");
  EXPECT_TRUE(lNrs.Lists(10));
  EXPECT_FALSE(lNrs.Lists(2));
  EXPECT_FALSE(lNrs.Lists(100));
  EXPECT_EQ(lNrs.Text(2), "3,1,...(+1)");
  EXPECT_EQ(lNrs.Text(3), "3,1,10");
}

// AddAll skips what it took from the same list before; each row changes the source between two
// calls in a way that must not hide a number from the second.
TEST(TTriggerNrs, AddAllTakesEveryNumberTheSourceGainedOrWasGivenSinceTheLastCall) {
  struct Case {
    const char* fName;
    void (*fChange)(TTriggerNrs& aSource);
    const char* fExpected;
  };
  const Case kCases[] = {
      {"source appended to", [](TTriggerNrs& aSource) { aSource.Add(7); }, "1,2,7"},
      {"source replaced by a shorter list", [](TTriggerNrs& aSource) { aSource = TTriggerNrs{9}; }, "1,2,9"},
      {"source replaced by a copy that grew",
       [](TTriggerNrs& aSource) {
         TTriggerNrs lCopy = aSource;
         lCopy.Add(8);
         aSource = lCopy;
       },
       "1,2,8"},
      {"source unchanged", [](TTriggerNrs&) {}, "1,2"},
  };
  for (const Case& lCase : kCases) {
    SCOPED_TRACE(lCase.fName);
    TTriggerNrs lSource{2, 1};
    TTriggerNrs lTarget{1};
    lTarget.AddAll(lSource);
    EXPECT_EQ(lTarget.Text(), "1,2");
    lCase.fChange(lSource);
    lTarget.AddAll(lSource);
    EXPECT_EQ(lTarget.Text(), lCase.fExpected);
  }
}

}  // namespace
}  // namespace promoe
