/*
 * Exercises a list of "name=value" strings that is searched by name and edited in place.
 */
#include "base/NameValueList.h"

#include <gtest/gtest.h>

namespace promoe {
namespace {

// Ends each entry with ";" so that order and leftover entries show in one comparison.
std::string Joined(const NameValueList& aList) {
  std::string lText;
  for (const std::string& lItem : aList) lText += lItem + ";";
  return lText;
}

TEST(NameValueList, LookUpByNameFindsTheFirstEntryWithoutRegardToCase) {
  NameValueList lList;
  lList.Add("barcode=123");
  lList.Add("Points=4.5");
  lList.Add("BARCODE=999");
  lList.Add("Étage=2");
  lList.Add("bare");
  struct Case {
    const char* name;
    int index;
    const char* value;
  };
  // The second barcode entry is never reached by name. An empty value is returned both for "bare"
  // and for a missing name; only the index, 4 or -1, tells them apart.
  for (const Case& c : {Case{"barcode", 0, "123"}, Case{"Barcode", 0, "123"}, Case{"points", 1, "4.5"},
                        Case{"étage", 3, "2"}, Case{"bare", 4, ""}, Case{"missing", -1, ""}}) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(lList.IndexOfName(c.name), c.index);
    EXPECT_EQ(lList.Values(c.name), c.value);
  }
  EXPECT_EQ(lList.Names(1), "Points");
  EXPECT_EQ(lList.ValueFromIndex(1), "4.5");
  EXPECT_EQ(lList[4], "bare");
  EXPECT_EQ(lList.Names(4), "bare");
  EXPECT_EQ(lList.ValueFromIndex(4), "");
}

TEST(NameValueList, SetReplacesAppendsOrRemoves) {
  NameValueList lList;
  lList.Add("a=1");
  lList.Add("b=x=y");
  lList.Set("c", "3");
  // Replacing keeps the position but takes over the new spelling of the name.
  lList.Set("A", "10");
  EXPECT_EQ(Joined(lList), "A=10;b=x=y;c=3;");
  EXPECT_EQ(lList.Values("b"), "x=y");
  lList.Set("b", "");
  // An empty value for an unknown name must not append "missing=".
  lList.Set("missing", "");
  EXPECT_EQ(Joined(lList), "A=10;c=3;");
  EXPECT_EQ(lList.Count(), 2u);
}

}  // namespace
}  // namespace promoe
