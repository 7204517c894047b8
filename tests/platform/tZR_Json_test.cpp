/*
 * Runs the same getter checks on tZR_Json and JsonReader, then checks on tZR_Json alone how text
 * is written and a document replaced. A getter takes a starting value, where nullptr means the
 * whole document, and a path whose dots step into nested objects. Text, integer and currency
 * getters answer a default when nothing usable is found, while the boolean, date and time getters
 * throw. The fixture loads kRecord anew for each test, so no test sees what another did to the
 * document.
 */
#include "platform/tZR_Json.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

namespace promoe {
namespace {

// Many members are near misses on purpose: a number as text, a decimal comma, an hour of 24, a
// time without seconds. Changing one can turn a failure case below into a valid one.
constexpr const char* kRecord = R"({
  "code": "P1", "priority": 7, "big": 3000000000, "ratio": 12.9, "negative": -12.9,
  "quoted": "42", "decimaltext": "12.5", "flag": true, "flagtext": "TRUE", "nothing": null,
  "price": 12.34567, "tiny": 0.00001, "tie": 0.00005, "bad": "12,5",
  "loyaltycustomers": {"code": "LC", "inner": {"deep": "x"}},
  "list": [1, 2, 3], "empty": "",
  "start": "2026-03-01T10:15:30.250", "startz": "2026-03-01T10:15:30.250Z",
  "startplus": "2026-03-01T01:30:00+02:00", "startminus": "2026-03-01T22:30:00-0130",
  "day": "2026-03-01", "daynight": "2026-03-01T05:00:00",
  "time": "09:30:15.250Z", "timeshort": "09:30:15", "timebad": "09:3x:15", "timeimpossible": "24:00:00",
  "timetwo": "09:30", "twice": 1, "twice": 2
})";

// The document that keeps member order and the one made for reading answer every getter alike.
template <typename tJson>
class JsonTest : public ::testing::Test {
 protected:
  void SetUp() override { fJson.Load(kRecord); }
  tJson fJson;
};

using JsonTypes = ::testing::Types<tZR_Json, JsonReader>;
// This must stand before the first TYPED_TEST. Each body is compiled once per listed type, and
// members are reached through this-> because the base class depends on the template parameter.
TYPED_TEST_SUITE(JsonTest, JsonTypes);

// Text converts to an integer only when it is a whole number: "42" gives 42 but "12.5" gives 0,
// although the JSON number 12.9 gives 12.
TYPED_TEST(JsonTest, GetStringAndIntegerReadPathsWithDefaults) {
  struct Case {
    const char* path;
    const char* text;
    int32_t integer;
  };
  const Case kCases[] = {
      {"code", "P1", 0},
      {"priority", "7", 7},
      {"big", "3000000000", 0},  // outside 32 bits
      {"ratio", "12.9", 12},     // cut, not rounded
      {"negative", "-12.9", -12},
      {"quoted", "42", 42},
      {"decimaltext", "12.5", 0},
      {"flag", "true", 0},
      {"nothing", "", 0},
      {"loyaltycustomers", "", 0},
      {"list", "", 0},
      {"missing", "", 0},
      {"loyaltycustomers.code", "LC", 0},
      {"loyaltycustomers.inner.deep", "x", 0},
      {"loyaltycustomers.nope", "", 0},
      {"code.deeper", "", 0},  // a string has no members
      {"Code", "", 0},         // names match exactly
      {"twice", "2", 2},       // the last of a repeated member
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(this->fJson.GetString(nullptr, c.path), c.text);
    EXPECT_EQ(this->fJson.GetInteger(nullptr, c.path), c.integer);
  }
}

// 12.34567 rounds to 12.3457. What is not a number, such as "12,5" or true, reads as 0 without an
// exception.
TYPED_TEST(JsonTest, GetCurrencyRoundsToFourDecimals) {
  struct Case {
    const char* path;
    const char* expected;
  };
  const Case kCases[] = {
      {"price", "12.3457"}, {"decimaltext", "12.5"}, {"priority", "7"}, {"tiny", "0"},
      {"tie", "0"},  // 0.00005: tie goes to the even 0.0000
      {"missing", "0"},     {"empty", "0"},          {"bad", "0"},      {"code", "0"},
      {"flag", "0"},        {"negative", "-12.9"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(this->fJson.GetCurrency(nullptr, c.path).ToString(), c.expected);
  }
}

// Unlike the getters, ObjectExists does not follow dots, so "loyaltycustomers.code" is not found
// though GetString reads it. A member whose value is null still exists.
TYPED_TEST(JsonTest, ObjectExistsLooksAtDirectMembersOnly) {
  EXPECT_TRUE(this->fJson.ObjectExists(nullptr, "loyaltycustomers"));
  EXPECT_TRUE(this->fJson.ObjectExists(nullptr, "nothing"));
  EXPECT_FALSE(this->fJson.ObjectExists(nullptr, "loyaltycustomers.code"));
  EXPECT_FALSE(this->fJson.ObjectExists(nullptr, "missing"));
  // A value found this way can be the starting point of further calls, whose paths are then
  // relative to it.
  const typename TypeParam::Value* lCustomers = this->fJson.GetObject(nullptr, "loyaltycustomers");
  ASSERT_NE(lCustomers, nullptr);
  EXPECT_TRUE(this->fJson.ObjectExists(lCustomers, "code"));
  EXPECT_EQ(this->fJson.GetString(lCustomers, "inner.deep"), "x");
}

TYPED_TEST(JsonTest, ObjectArrayAndValueLookUps) {
  EXPECT_EQ(this->fJson.GetObject(nullptr, "code"), nullptr);
  EXPECT_EQ(this->fJson.GetObject(nullptr, "missing"), nullptr);
  EXPECT_NE(this->fJson.GetObject(nullptr, "loyaltycustomers.inner"), nullptr);

  // GetArray has three outcomes: the array, nullptr for a value of another kind, and an exception
  // for a missing member. GetObject answers nullptr in both of the latter cases.
  const typename TypeParam::Value* lList = this->fJson.GetArray(nullptr, "list");
  ASSERT_NE(lList, nullptr);
  EXPECT_EQ(lList->size(), 3u);
  EXPECT_EQ(this->fJson.GetArray(nullptr, "code"), nullptr);
  EXPECT_THROW(this->fJson.GetArray(nullptr, "missing"), std::runtime_error);

  // A missing member gives nullptr, but a JSON null gives a pointer to a null value, so callers
  // can tell them apart.
  EXPECT_EQ(this->fJson.GetValue(nullptr, "missing"), nullptr);
  ASSERT_NE(this->fJson.GetValue(nullptr, "nothing"), nullptr);
  EXPECT_TRUE(this->fJson.GetValue(nullptr, "nothing")->is_null());
  // An empty path gives the starting value itself, here the root; the pointers are compared, not
  // the contents.
  EXPECT_EQ(this->fJson.GetValue(nullptr, ""), this->fJson.JSON());
}

// Besides a JSON boolean, the text "TRUE" is accepted. There is no default: a number throws just
// as a missing member does.
TYPED_TEST(JsonTest, GetBooleanThrowsWhenMissingOrNotBoolean) {
  EXPECT_TRUE(this->fJson.GetBoolean(nullptr, "flag"));
  EXPECT_TRUE(this->fJson.GetBoolean(nullptr, "flagtext"));
  EXPECT_THROW(this->fJson.GetBoolean(nullptr, "missing"), std::runtime_error);
  EXPECT_THROW(this->fJson.GetBoolean(nullptr, "code"), std::runtime_error);
  EXPECT_THROW(this->fJson.GetBoolean(nullptr, "priority"), std::runtime_error);
}

TYPED_TEST(JsonTest, DateAndTimeGetters) {
  struct Case {
    const char* path;
    enum { kDateTime, kDate, kTime } getter;
    const char* expected;  // FormatIso8601 of the result; nullptr: throws
  };
  // An offset is subtracted to reach UTC: 01:30 at +02:00 is 23:30 the day before, and 22:30 at
  // -0130 is midnight of the next day. Empty text is no error for these getters and gives
  // 1899-12-30 at midnight, but a missing member throws.
  const Case kCases[] = {
      {"start", Case::kDateTime, "2026-03-01T10:15:30.250"},
      {"startz", Case::kDateTime, "2026-03-01T10:15:30.250"},     // already UTC
      {"startplus", Case::kDateTime, "2026-02-28T23:30:00.000"},  // brought to UTC across midnight
      {"startminus", Case::kDateTime, "2026-03-02T00:00:00.000"},
      {"day", Case::kDateTime, "2026-03-01T00:00:00.000"},
      {"empty", Case::kDateTime, "1899-12-30T00:00:00.000"},
      {"code", Case::kDateTime, nullptr},
      {"missing", Case::kDateTime, nullptr},
      {"day", Case::kDate, "2026-03-01T00:00:00.000"},
      {"empty", Case::kDate, "1899-12-30T00:00:00.000"},
      {"daynight", Case::kDate, nullptr},  // a time is already there
      {"missing", Case::kDate, nullptr},
      {"time", Case::kTime, "1899-12-30T09:30:15.250"},
      {"timeshort", Case::kTime, "1899-12-30T09:30:15.000"},
      {"empty", Case::kTime, "1899-12-30T00:00:00.000"},
      {"timebad", Case::kTime, nullptr},
      {"timeimpossible", Case::kTime, nullptr},
      {"timetwo", Case::kTime, nullptr},  // no seconds field
      {"missing", Case::kTime, nullptr},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(std::string(c.path) + " getter " + std::to_string(c.getter));
    // One lambda serves both the throwing and the comparing branch. Its return type is deduced, so
    // the three getters have to return the same type.
    auto lRead = [&] {
      switch (c.getter) {
        case Case::kDateTime:
          return this->fJson.GetDateTime(nullptr, c.path);
        case Case::kDate:
          return this->fJson.GetDate(nullptr, c.path);
        default:
          return this->fJson.GetTime(nullptr, c.path);
      }
    };
    if (c.expected == nullptr) {
      EXPECT_THROW(lRead(), std::runtime_error);
    } else {
      EXPECT_EQ(FormatIso8601(lRead()), c.expected);
    }
  }
  // 09:30:15 is 34215 seconds, held as a fraction of a day. EXPECT_EQ compares the doubles
  // exactly, so even a last-bit difference in the arithmetic fails here.
  EXPECT_EQ(this->fJson.GetTime(nullptr, "timeshort").Value(), (9 * 3600 + 30 * 60 + 15) / 86400.0);
}

TYPED_TEST(JsonTest, LoadWrapsTopLevelArrayAndHandlesBadText) {
  // One object is loaded again and again below, so each Load must also clear away what the
  // previous one left.
  TypeParam lJson;
  lJson.Load("[1,2]");
  // A top-level array becomes the member "array" of an object, so the getters can reach it by
  // path.
  const typename TypeParam::Value* lArray = lJson.GetArray(nullptr, "array");
  ASSERT_NE(lArray, nullptr);
  EXPECT_EQ(lArray->size(), 2u);

  lJson.Load("{\"a\": ");  // not JSON: no document, no exception
  EXPECT_EQ(lJson.JSON(), nullptr);
  EXPECT_EQ(lJson.GetString(nullptr, "a"), "");
  EXPECT_EQ(lJson.GetInteger(nullptr, "a"), 0);
  EXPECT_EQ(lJson.GetCurrency(nullptr, "a").Units(), 0);
  EXPECT_EQ(lJson.GetValue(nullptr, "a"), nullptr);
  EXPECT_EQ(lJson.GetObject(nullptr, "a"), nullptr);
  EXPECT_EQ(lJson.Text(), "");
  // Without a document ObjectExists throws as well, though for a missing member of a loaded one it
  // answers false.
  EXPECT_THROW(lJson.GetArray(nullptr, "a"), std::runtime_error);
  EXPECT_THROW(lJson.ObjectExists(nullptr, "a"), std::runtime_error);
  EXPECT_THROW(lJson.GetBoolean(nullptr, "a"), std::runtime_error);
  EXPECT_THROW(lJson.GetDateTime(nullptr, "a"), std::runtime_error);
  EXPECT_THROW(lJson.GetDate(nullptr, "a"), std::runtime_error);
  EXPECT_THROW(lJson.GetTime(nullptr, "a"), std::runtime_error);

  lJson.Load("{\"a\": 1}");
  EXPECT_EQ(lJson.GetInteger(nullptr, "a"), 1);
  EXPECT_THROW(lJson.Load("42"), std::runtime_error);  // valid JSON, but not an object
  // The failed Load also dropped the earlier {"a": 1}; the old document does not survive.
  EXPECT_EQ(lJson.JSON(), nullptr);
  EXPECT_THROW(lJson.Load(" [1]"), std::runtime_error);  // only a first "[" is wrapped
}

// A new helper differs from one whose Load failed: it has a document, so ObjectExists answers
// false and does not throw.
TEST(Json, NewHelperHoldsAnEmptyObject) {
  tZR_Json lJson;
  ASSERT_NE(lJson.JSON(), nullptr);
  EXPECT_EQ(lJson.Text(), "{}");
  EXPECT_FALSE(lJson.ObjectExists(nullptr, "a"));
}

TEST(Json, TextEscapesEverythingOutsidePrintableAscii) {
  tZR_Json lJson;
  lJson.Load("{\"z\":\"a\\nb\\t\\\"c\\\\d\",\"y\":\"caf\xC3\xA9 \xF0\x9F\x98\x80\x7F\",\"x\":[1.5,true,null]}");
  EXPECT_EQ(lJson.Text(),
            "{\"z\":\"a\\u000ab\\u0009\\\"c\\\\d\",\"y\":\"caf\\u00e9 \\ud83d\\ude00\x7F\",\"x\":[1.5,true,null]}");
  // Loading the written text back must restore the original UTF-8 and control characters.
  tZR_Json lBack;
  lBack.Load(lJson.Text());
  EXPECT_EQ(lBack.GetString(nullptr, "y"), "caf\xC3\xA9 \xF0\x9F\x98\x80\x7F");
  EXPECT_EQ(lBack.GetString(nullptr, "z"), "a\nb\t\"c\\d");
}

TEST(Json, SetJsonReplacesTheDocument) {
  tZR_Json lJson;
  // "b" comes before "a" to show that members keep the order they were given in and are not
  // sorted.
  lJson.SetJSON(tZR_Json::Value{{"b", 2}, {"a", "x"}});
  EXPECT_EQ(lJson.GetInteger(nullptr, "b"), 2);
  EXPECT_EQ(lJson.Text(), "{\"b\":2,\"a\":\"x\"}");
}

}  // namespace
}  // namespace promoe
