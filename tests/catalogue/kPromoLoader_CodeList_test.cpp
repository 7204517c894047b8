/*
 * Checks the sorting of code lists and the membership test on them, both without regard to case.
 * SortCodeList orders codes by their upper-case forms, and CodeListContains is then asked about
 * lists in that order.
 */
#include <gtest/gtest.h>

#include "base/TextUtils.h"
#include "catalogue/CodeList.h"

namespace promoe {
namespace {

TEST(kPromoLoaderCodeListTest, SortedWithoutRegardToCase) {
  // "ábc" ends up after "Zed" because the UTF-8 bytes of Á are greater than those of Z, and "ıx"
  // follows "IW" because it compares as "IX".
  std::vector<std::string> lCodes = {"Zed", "abc", "B2", "b1", "ábc", "abcd", "ıx", "IW", "ABC"};
  SortCodeList(lCodes);
  // Ordered as their upper-case forms; "ı" upper-cases to "I", "á" to "Á"; equal forms keep their order.
  EXPECT_EQ(lCodes, (std::vector<std::string>{"abc", "ABC", "abcd", "b1", "B2", "IW", "ıx", "Zed", "ábc"}));
  for (size_t i = 1; i < lCodes.size(); ++i) {
    SCOPED_TRACE(lCodes[i]);
    EXPECT_LE(UpperCase(lCodes[i - 1]), UpperCase(lCodes[i]));
  }
}

TEST(kPromoLoaderCodeListTest, MembershipWithoutRegardToCase) {
  std::vector<std::string> lCodes = {"Zed", "ABC", "B2", "Ábc", "ıx"};
  SortCodeList(lCodes);
  struct Case {
    const char* code;
    bool member;
  };
  // "ab" and "abcd" are a shorter and a longer neighbour of "ABC": only whole codes match.
  const Case kCases[] = {{"abc", true}, {"ABC", true}, {"b2", true},    {"zED", true}, {"ábc", true},
                         {"IX", true},  {"ab", false}, {"abcd", false}, {"", false},   {"C", false}};
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.code);
    EXPECT_EQ(CodeListContains(lCodes, c.code), c.member);
  }
  EXPECT_FALSE(CodeListContains({}, "abc"));
}

}  // namespace
}  // namespace promoe
