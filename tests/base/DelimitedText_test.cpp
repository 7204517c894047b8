/*
 * Defines the comma-separated line format by what JoinDelimited writes and what SplitDelimited
 * reads back. Splitting accepts more than joining produces, such as bare blanks between items. The
 * round trip requires that joined lists return unchanged.
 */
#include "base/DelimitedText.h"

#include <gtest/gtest.h>

namespace promoe {
namespace {

using Items = std::vector<std::string>;

TEST(DelimitedText, JoinQuotesOnlyWhatNeedsIt) {
  struct Case {
    const char* name;
    Items items;
    const char* line;
  };
  // A lone empty item must be written as a quoted pair, because a bare empty line already stands
  // for no items at all.
  const Case kCases[] = {
      {"plain", {"P1", "P2", "P3"}, "P1,P2,P3"},
      {"space", {"A B", "C"}, "\"A B\",C"},
      {"comma", {"A,B"}, "\"A,B\""},
      {"quote doubled", {"say \"hi\""}, "\"say \"\"hi\"\"\""},
      {"control character", {"a\tb"}, "\"a\tb\""},
      {"empty between", {"a", "", "b"}, "a,,b"},
      {"no items", {}, ""},
      {"one empty item", {""}, "\"\""},
      {"non-ASCII stays bare", {"été"}, "été"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(JoinDelimited(c.items), c.line);
  }
}

TEST(DelimitedText, SplitReadsQuotesAndBlanks) {
  struct Case {
    const char* name;
    const char* line;
    Items items;
  };
  // An unquoted blank separates items just as a comma does, which is why joining has to quote "A
  // B". Blanks next to a comma add no extra items.
  const Case kCases[] = {
      {"plain", "a,b,c", {"a", "b", "c"}},
      {"unquoted space splits", "a b,c", {"a", "b", "c"}},
      {"blanks around commas", " a , b ", {"a", "b"}},
      {"quoted with doubled quote", "\"x \"\"y\"\"\",z", {"x \"y\"", "z"}},
      {"trailing comma adds an empty item", "a,", {"a", ""}},
      {"empty line", "", {}},
      {"blank line", "   ", {}},
      {"unterminated quote runs to the end", "\"a,b", {"a,b"}},
      {"key=value items", "K1=true,K2=false", {"K1=true", "K2=false"}},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(SplitDelimited(c.line), c.items);
  }
}

TEST(DelimitedText, RoundTrip) {
  // These lists hold the characters that the format itself uses, plus line breaks and outer
  // blanks, which would be lost without quoting.
  const Items kLists[] = {
      {"P1", "P 2", "P,3", "P\"4\"", "", "tab\there", "line\r\nbreak", "été"},
      {""},
      {"", ""},
      {},
      {" lead", "trail ", "\"", ","},
  };
  for (const Items& lItems : kLists) {
    const std::string lLine = JoinDelimited(lItems);
    SCOPED_TRACE(lLine);
    EXPECT_EQ(SplitDelimited(lLine), lItems);
  }
}

}  // namespace
}  // namespace promoe
