#include "document/TriggerNumberList.h"

#include <gtest/gtest.h>

#include <vector>

namespace promoe {
namespace {

TEST(TriggerNumberList, EachNumberOnceInOrderOfFirstUse) {
  TriggerNumberList lNrs{3, 1, 3};
  lNrs.Add(10);
  lNrs.Add(1);
  EXPECT_EQ(lNrs.Text(), "3,1,10");
  EXPECT_TRUE(lNrs.Lists(10));
  EXPECT_FALSE(lNrs.Lists(2));
  EXPECT_FALSE(lNrs.Lists(100));
  EXPECT_EQ(lNrs.Text(2), "3,1,...(+1)");
  EXPECT_EQ(lNrs.Text(3), "3,1,10");
}

// Numbers are kept in place up to a few and marked in one word below 64: lists across those bounds,
// and their copies, must read and compare as the plain list would.
TEST(TriggerNumberList, ListsAcrossTheInPlaceAndWordBounds) {
  struct Case {
    const char* fName;
    std::vector<int32_t> fAdded;
    const char* fText;
    std::vector<int32_t> fNotListed;
  };
  const Case kCases[] = {
      {"empty", {}, "", {0, 1, 64}},
      {"zero and 63, the word's ends", {63, 0, 63}, "63,0", {1, 62, 64}},
      {"64 and over, past the word", {64, 1, 200, 64}, "64,1,200", {65, 63, 199, 201}},
      {"more than the in-place numbers", {5, 4, 3, 2, 1, 70, 0, 3}, "5,4,3,2,1,70,0", {6, 69, 71}},
      {"a negative number is never listed", {-1, 2}, "2", {-1}},
  };
  for (const Case& lCase : kCases) {
    SCOPED_TRACE(lCase.fName);
    TriggerNumberList lNrs;
    for (const int32_t lNr : lCase.fAdded) lNrs.Add(lNr);
    const TriggerNumberList lCopy = lNrs;
    const TriggerNumberList* const kLists[] = {&lNrs, &lCopy};
    for (const TriggerNumberList* lList : kLists) {
      EXPECT_EQ(lList->Text(), lCase.fText);
      for (const int32_t lNr : lCase.fAdded) {
        if (lNr >= 0) {
          EXPECT_TRUE(lList->Lists(lNr)) << lNr;
        }
      }
      for (const int32_t lNr : lCase.fNotListed) EXPECT_FALSE(lList->Lists(lNr)) << lNr;
    }
    EXPECT_EQ(lCopy, lNrs);
    TriggerNumberList lLonger = lCopy;
    lLonger.Add(300);
    EXPECT_FALSE(lLonger == lNrs);
  }
  EXPECT_FALSE((TriggerNumberList{1, 2}) == (TriggerNumberList{2, 1})) << "the order counts";
}

// AddAll skips what it took from the same list before; each row changes the source between two
// calls in a way that must not hide a number from the second.
TEST(TriggerNumberList, AddAllTakesEveryNumberTheSourceGainedOrWasGivenSinceTheLastCall) {
  struct Case {
    const char* fName;
    void (*fChange)(TriggerNumberList& aSource);
    const char* fExpected;
  };
  const Case kCases[] = {
      {"source appended to", [](TriggerNumberList& aSource) { aSource.Add(7); }, "1,2,7"},
      {"source replaced by a shorter list", [](TriggerNumberList& aSource) { aSource = TriggerNumberList{9}; },
       "1,2,9"},
      {"source replaced by a copy that grew",
       [](TriggerNumberList& aSource) {
         TriggerNumberList lCopy = aSource;
         lCopy.Add(8);
         aSource = lCopy;
       },
       "1,2,8"},
      {"source unchanged", [](TriggerNumberList&) {}, "1,2"},
  };
  for (const Case& lCase : kCases) {
    SCOPED_TRACE(lCase.fName);
    TriggerNumberList lSource{2, 1};
    TriggerNumberList lTarget{1};
    lTarget.AddAll(lSource);
    EXPECT_EQ(lTarget.Text(), "1,2");
    lCase.fChange(lSource);
    lTarget.AddAll(lSource);
    EXPECT_EQ(lTarget.Text(), lCase.fExpected);
  }
}

}  // namespace
}  // namespace promoe
