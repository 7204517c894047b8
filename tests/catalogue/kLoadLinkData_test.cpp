/*
 * Checks a list of links, each made of campaign, definition, channel and store cluster codes, and
 * its JSON text form. Records added with AddData go out through ToString and come back through
 * LoadFromString, which replaces the list, keeps it, or throws, depending on how far the text is
 * from the expected shape. MergeDuplicates then thins the list in place and returns how many
 * records it removed.
 */
#include "catalogue/kLoadLinkData.h"

#include <gtest/gtest.h>

namespace promoe {
namespace {

// Flattens each link into its four codes, in the argument order of AddData, so whole lists compare
// with one EXPECT_EQ and a failure prints every value.
std::vector<std::vector<std::string>> Rows(const kLoadLinkData& aLinks) {
  std::vector<std::vector<std::string>> lRows;
  for (const auto& lLink : aLinks.Data()) {
    lRows.push_back({lLink.fPromoCampaign, lLink.fPromoDefinition, lLink.fChannel, lLink.fStoreCluster});
  }
  return lRows;
}

TEST(kLoadLinkData, TextForm) {
  kLoadLinkData lLinks;
  EXPECT_EQ(lLinks.ToString(), R"({"data":[]})");
  EXPECT_EQ(lLinks.ToString().size(), 11u);
  lLinks.AddData("C1", "D1", "POS", "ALL");
  lLinks.AddData("C\"2", "D\\2", "", "Zürich");
  EXPECT_EQ(lLinks.ToString(),
            R"({"data":[{"promocampaign":"C1","promodefinition":"D1","channel":"POS","storecluster":"ALL"},)"
            R"({"promocampaign":"C\"2","promodefinition":"D\\2","channel":"","storecluster":"Zürich"}]})");
}

TEST(kLoadLinkData, RoundTripKeepsEveryValue) {
  // Holds the characters that JSON must escape (quote, backslash, tab, newline), multi-byte UTF-8
  // and a value that itself looks like the file's text, which must come back as a plain string.
  const std::vector<std::vector<std::string>> kRows = {
      {"C1", "D1", "POS", "ALL"},
      {"quote\"inside", "back\\slash", "tab\there", "new\nline"},
      {"", "\\\"", "ü€😀", "{\"data\":[]}"},
  };
  kLoadLinkData lLinks;
  for (const auto& lRow : kRows) lLinks.AddData(lRow[0], lRow[1], lRow[2], lRow[3]);
  kLoadLinkData lRead;
  lRead.LoadFromString(lLinks.ToString());
  EXPECT_EQ(Rows(lRead), kRows);
}

// A record is a duplicate only when all four codes repeat; the first of each stays in its place.
TEST(kLoadLinkData, MergeDuplicatesKeepsTheFirstOfEachRecord) {
  kLoadLinkData lLinks;
  for (const auto& lRow :
       std::vector<std::vector<std::string>>{{"C1", "D1", "", "ALL"},
                                             {"C2", "D1", "", "ALL"},
                                             {"C1", "D1", "", "ALL"},
                                             {"C1", "D1", "WEB", "ALL"},
                                             {"C1", "D1", "", "ALL"},
                                             {"a-code-longer-than-any-short-string", "D2", "", "ALL"},
                                             {"a-code-longer-than-any-short-string", "D2", "", "ALL"}})
    lLinks.AddData(lRow[0], lRow[1], lRow[2], lRow[3]);
  // Seven records hold four different ones: two repeats of C1/D1/""/ALL and one of the long code
  // go, giving 3. The WEB record stays because its channel differs.
  EXPECT_EQ(lLinks.MergeDuplicates(), 3u);
  EXPECT_EQ(Rows(lLinks),
            (std::vector<std::vector<std::string>>{{"C1", "D1", "", "ALL"},
                                                   {"C2", "D1", "", "ALL"},
                                                   {"C1", "D1", "WEB", "ALL"},
                                                   {"a-code-longer-than-any-short-string", "D2", "", "ALL"}}));
  // A second pass finds nothing left to merge.
  EXPECT_EQ(lLinks.MergeDuplicates(), 0u);
}

TEST(kLoadLinkData, LoadFromString) {
  struct Case {
    const char* name;
    const char* text;
    std::vector<std::vector<std::string>> rows;  // the list starts with one record {"old"...}
    bool links;                                  // the text is a list of links
  };
  const std::vector<std::string> kOld = {"oldC", "oldD", "oldCh", "oldS"};
  // The result and the list are independent. Without a data member the old record stays, but a
  // data member that is no list still clears it, and both return false. An element that is no
  // link, such as 1, becomes a record of four empty codes and makes the result false, while the
  // links beside it are still read.
  const Case kCases[] = {
      {"empty list clears", R"({"data":[]})", {}, true},
      {"file of an older version",
       R"({"data":[{"promocampaign":"C1","promodefinition":"D1","channel":"POS","storecluster":"S1"}]})",
       {{"C1", "D1", "POS", "S1"}},
       true},
      {"missing members read empty", R"({"data":[{"channel":"WEB"}]})", {{"", "", "WEB", ""}}, true},
      {"no data member", R"({"links":[]})", {kOld}, false},
      {"not an object", R"([{"promocampaign":"C1"}])", {kOld}, false},
      {"empty text", "", {kOld}, false},
      {"data that is no list", R"({"data":"x"})", {}, false},
      {"elements that are no links",
       R"({"data":[1,{"channel":"WEB"}]})",
       {{"", "", "", ""}, {"", "", "WEB", ""}},
       false},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    kLoadLinkData lLinks;
    // The old record shows whether a load replaced the list or left it alone.
    lLinks.AddData(kOld[0], kOld[1], kOld[2], kOld[3]);
    EXPECT_EQ(lLinks.LoadFromString(c.text), c.links);
    EXPECT_EQ(Rows(lLinks), c.rows);
  }
}

TEST(kLoadLinkData, MalformedTextThrows) {
  // An unescaped quote inside a value, then two texts that end too early. Text that breaks JSON
  // syntax throws, whereas valid JSON of the wrong shape, and empty text, only return false.
  for (const char* lText : {R"({"data":[{"promocampaign":"A"B"}]})", R"({"data":[)", "{"}) {
    SCOPED_TRACE(lText);
    kLoadLinkData lLinks;
    EXPECT_ANY_THROW(lLinks.LoadFromString(lText));
  }
}

}  // namespace
}  // namespace promoe
