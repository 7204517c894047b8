#include "base/tZR_ApplicationInfo.h"

#include <gtest/gtest.h>

namespace promoe {
namespace {

TEST(tZR_ApplicationInfo, LastVersionEntryGivesVersionAndDate) {
  const StringTable kTable = {
      {10000, "$appdescription=Engine"},
      {10001, "$AUTHOR=nobody"},  // before the first version: ignored
      {10002, "$TEXT=ignored"},
      {10003, "$VERSION=2.06"},
      {10004, "$RELEASEDATE=15/11/2025"},
      {10005, "$AUTHOR=Team A"},
      {10006, "$TEXT=a=b stays whole"},
      {10007, "$VERSION=2.07"},
      {10008, "$ReleaseDate=01/02/2026"},
      {10009, "$PTEXT=fix"},
      {10010, "$UNKNOWN=x"},
      {10011, "no separator"},
      {10012, "$COPYRIGHT=(c) us"},
  };
  const tZR_ApplicationInfo lInfo = tZR_ApplicationInfo::Load(kTable);
  EXPECT_EQ(lInfo.Description(), "Engine");
  EXPECT_EQ(lInfo.Copyright(), "(c) us");
  EXPECT_EQ(lInfo.Version(), "2.07");
  // Dates are written day first: 01/02/2026 is the first of February.
  EXPECT_EQ(lInfo.ReleaseDate(), DateTime::EncodeDate(2026, 2, 1));
  EXPECT_EQ(lInfo.VersionString(), "[2.07 - 01/02/2026]");
  ASSERT_EQ(lInfo.History().size(), 2u);
  EXPECT_EQ(lInfo.History()[0].fVersion, "2.06");
  EXPECT_EQ(lInfo.History()[0].fAuthor, "Team A");
  EXPECT_EQ(lInfo.History()[0].fReleaseDate, DateTime::EncodeDate(2025, 11, 15));
  EXPECT_EQ(lInfo.History()[0].fText, std::vector<std::string>{"a=b stays whole"});
  EXPECT_EQ(lInfo.History()[1].fAuthor, "");
  EXPECT_EQ(lInfo.History()[1].fText, std::vector<std::string>{"fix"});
}

TEST(tZR_ApplicationInfo, TenMissingIdentifiersAreSkippedElevenEndTheReading) {
  struct Case {
    const char* name;
    int32_t gap;  // missing identifiers before the second version
    const char* version;
  };
  // With a gap of 10 the second version has identifier 10011, and 10001 to 10010 are missing. One
  // more missing identifier ends the reading before it, so version 1 stays the last.
  const Case kCases[] = {{"ten", 10, "2"}, {"eleven", 11, "1"}};
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    const StringTable kTable = {{10000, "$VERSION=1"}, {10001 + c.gap, "$VERSION=2"}};
    EXPECT_EQ(tZR_ApplicationInfo::Load(kTable).Version(), c.version);
  }
  // The same limit holds from the start at 10000: a first entry at 10010 leaves ten missing, one
  // at 10011 leaves eleven.
  EXPECT_EQ(tZR_ApplicationInfo::Load({{10010, "$VERSION=3"}}).Version(), "3");
  EXPECT_EQ(tZR_ApplicationInfo::Load({{10011, "$VERSION=3"}}).Version(), "");
}

TEST(tZR_ApplicationInfo, ReleaseDatePartsThatCannotBeReadCountAsOne) {
  struct Case {
    const char* text;
    DateTime date;
  };
  // Each part falls back to 1 on its own, so "15/03" becomes 15 March of the year 1. Parts that
  // can be read but make no real day give the default DateTime instead.
  const Case kCases[] = {
      {"01/02/2026", DateTime::EncodeDate(2026, 2, 1)},
      {"xx/02/2026", DateTime::EncodeDate(2026, 2, 1)},
      {"15/mm/2026", DateTime::EncodeDate(2026, 1, 15)},
      {"15/03", DateTime::EncodeDate(1, 3, 15)},
      {"31/02/2026", DateTime()},  // no such day
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.text);
    const StringTable kTable = {{10000, "$VERSION=1"}, {10001, std::string("$RELEASEDATE=") + c.text}};
    EXPECT_EQ(tZR_ApplicationInfo::Load(kTable).ReleaseDate(), c.date);
  }
}

TEST(tZR_ApplicationInfo, LibraryHistory) {
  const tZR_ApplicationInfo lInfo = tZR_ApplicationInfo::Load(VersionResources());
  // These values are fixed here, so a new version entry in VersionResources needs them changed
  // too, as does the version expected in tZR_Application_test.cpp.
  EXPECT_EQ(lInfo.Description(), "Promotion engine");
  EXPECT_EQ(lInfo.VersionString(), "[1.0.0 - 14/12/2026]");
  ASSERT_FALSE(lInfo.History().empty());
  EXPECT_FALSE(lInfo.History().back().fText.empty());
  EXPECT_FALSE(lInfo.Copyright().empty());
}

}  // namespace
}  // namespace promoe
