/*
 * Checks CodeMap by filling maps with int values and comparing their contents as one line of text
 * built by Entries. One test adds entries singly from a table of cases. The other builds a map
 * from a list with a repeated code, looks codes up, changes values and copies the map.
 */
#include "document/CodeMap.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace promoe {
namespace {

std::string Entries(const CodeMap<int>& aMap) {
  std::string lText;
  for (const auto& [lCode, lValue] : aMap) lText += (lText.empty() ? "" : " ") + lCode + "=" + std::to_string(lValue);
  return lText;
}

// The trace prints the entries in the order a std::map keeps: byte order of the codes, whatever the
// order they came in, each code once.
TEST(CodeMap, EntriesInTheOrderOfTheirCodes) {
  struct Case {
    const char* fName;
    std::vector<std::pair<const char*, int>> fAdded;
    const char* fEntries;
  };
  const Case kCases[] = {
      {"empty", {}, ""},
      {"added backwards", {{"C", 3}, {"B", 2}, {"A", 1}}, "A=1 B=2 C=3"},
      {"upper case before lower, a prefix first", {{"b", 1}, {"B", 2}, {"BA", 3}, {"", 4}}, "=4 B=2 BA=3 b=1"},
      {"the first value of a code stays", {{"P", 1}, {"Q", 2}, {"P", 5}}, "P=1 Q=2"},
  };
  for (const Case& lCase : kCases) {
    SCOPED_TRACE(lCase.fName);
    CodeMap<int> lMap;
    for (const auto& [lCode, lValue] : lCase.fAdded) {
      const auto [lEntry, lAdded] = lMap.try_emplace(lCode, lValue);
      EXPECT_EQ(lEntry->first, lCode);
      // Holds only while a repeated code in a case brings a different value: P comes back with 5
      // while 1 is stored, so both sides are false. Repeating it with 1 would make the right side
      // true and fail.
      EXPECT_EQ(lAdded, lEntry->second == lValue);
    }
    EXPECT_EQ(Entries(lMap), lCase.fEntries);
  }
}

TEST(CodeMap, LooksUpExactCodes) {
  CodeMap<int> lMap{{"P1", 1}, {"P10", 10}, {"P2", 2}, {"P1", 7}};
  EXPECT_EQ(Entries(lMap), "P1=1 P10=10 P2=2");
  EXPECT_EQ(lMap.size(), 3u);
  EXPECT_EQ(lMap.at("P10"), 10);
  EXPECT_TRUE(lMap.contains("P2"));
  EXPECT_FALSE(lMap.contains("p2")) << "codes compare exactly";
  EXPECT_FALSE(lMap.contains("P"));
  EXPECT_EQ(lMap.find("P3"), lMap.end());
  EXPECT_THROW(lMap.at("P3"), std::out_of_range);
  // A new code starts from 0, so P3 becomes 3, while P1 kept the 1 listed first and becomes 2.
  lMap["P3"] += 3;
  lMap["P1"] += 1;
  EXPECT_EQ(Entries(lMap), "P1=2 P10=10 P2=2 P3=3");
  const CodeMap<int> lCopy = lMap;
  lMap.clear();
  EXPECT_TRUE(lMap.empty());
  EXPECT_FALSE(lCopy == lMap);
  EXPECT_EQ(lCopy.at("P3"), 3) << "a copy keeps its own entries";
}

}  // namespace
}  // namespace promoe
