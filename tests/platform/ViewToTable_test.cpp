/*
 * Feeds JSON view answers to ViewToTable and checks the columns, values and errors that come out.
 * The first two tests parse the same kAllTypes text, one looking at the columns and the other at
 * the records. A table is read through a cursor: it starts on the first record, Next moves it on,
 * and Eof turns true once the last record is passed.
 */
#include "platform/ViewToTable.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

namespace promoe {
namespace {

// The second record mixes explicit nulls with members left out altogether (s2, u, t, si, tm2), so
// both ways of having no value are covered.
constexpr const char* kAllTypes = R"({
  "view": {"columns": [
    {"name": "s", "vb_primitive": "string", "vb_length": 20},
    {"name": "s2", "vb_primitive": "string", "vb_length": null},
    {"name": "u", "vb_primitive": "unique"},
    {"name": "t", "vb_primitive": "text"},
    {"name": "i", "vb_primitive": "int"},
    {"name": "si", "vb_primitive": "smallint"},
    {"name": "d", "vb_primitive": "decimal"},
    {"name": "b", "vb_primitive": "bool"},
    {"name": "dt", "vb_primitive": "date"},
    {"name": "dtm", "vb_primitive": "datetime"},
    {"name": "tm", "vb_primitive": "time"},
    {"name": "tm2", "vb_primitive": "time"},
    {"name": "S", "vb_primitive": "blob"}
  ]},
  "records": [
    {"s": "abc", "s2": "x", "u": "0f8fad5b-d9cb-469f-a165-70867728950e", "t": "long", "i": 7, "si": "-3",
     "d": 12.34567, "b": true, "dt": "2026-03-01T10:20:30", "dtm": "2026-03-01T10:20:30.500",
     "tm": "13:05:09.250", "tm2": "1899-12-30T08:00:00"},
    {"s": null, "i": null, "d": null, "b": null, "dt": null, "dtm": null, "tm": null}
  ]
})";

// Only strings carry a size: 20 comes from vb_length, a null vb_length gives 4000, and a unique
// gets 36, the length of a UUID in text form.
TEST(ViewToTable, ColumnTypesFromPrimitives) {
  struct Case {
    const char* name;
    ViewFieldType type;
    int32_t size;
  };
  const Case kCases[] = {
      {"s", ViewFieldType::vft_string, 20},  {"s2", ViewFieldType::vft_string, 4000},
      {"u", ViewFieldType::vft_string, 36},  {"t", ViewFieldType::vft_text, 0},
      {"i", ViewFieldType::vft_integer, 0},  {"si", ViewFieldType::vft_integer, 0},
      {"d", ViewFieldType::vft_currency, 0}, {"b", ViewFieldType::vft_boolean, 0},
      {"dt", ViewFieldType::vft_date, 0},    {"dtm", ViewFieldType::vft_datetime, 0},
      {"tm", ViewFieldType::vft_time, 0},    {"tm2", ViewFieldType::vft_time, 0},
  };
  // "S" repeats "s" without regard to case: skipped, so its unknown type does not matter.
  const auto lTable = ViewToTable(nlohmann::json::parse(kAllTypes));
  // Thirteen columns are declared and twelve expected. The assertion is fatal because the loop
  // below indexes Columns() by the length of kCases.
  ASSERT_EQ(lTable->Columns().size(), std::size(kCases));
  for (size_t i = 0; i < std::size(kCases); ++i) {
    SCOPED_TRACE(kCases[i].name);
    EXPECT_EQ(lTable->Columns()[i].fName, kCases[i].name);
    EXPECT_EQ(lTable->Columns()[i].fType, kCases[i].type);
    EXPECT_EQ(lTable->Columns()[i].fSize, kCases[i].size);
  }
}

TEST(ViewToTable, ValuesAndNulls) {
  const auto lTable = ViewToTable(nlohmann::json::parse(kAllTypes));
  ASSERT_EQ(lTable->RecordCount(), 2u);
  ASSERT_FALSE(lTable->Eof());
  // Field names are looked up without regard to case, so "S" reads column "s".
  EXPECT_EQ(lTable->AsString("S"), "abc");
  EXPECT_EQ(lTable->AsString("t"), "long");
  EXPECT_EQ(lTable->AsInteger("i"), 7);
  EXPECT_EQ(lTable->AsInteger("si"), -3);
  // Units are ten-thousandths: 12.34567 is 123456.7 units, rounded to 123457.
  EXPECT_EQ(lTable->AsCurrency("d").Units(), 123457);
  EXPECT_TRUE(lTable->AsBoolean("b"));
  // A date column drops the time of its text, here 10:20:30.
  EXPECT_EQ(lTable->AsDateTime("dt"), DateTime::EncodeDate(2026, 3, 1));
  EXPECT_EQ(lTable->AsDateTime("dtm"), DateTime::Encode({2026, 3, 1, 10, 20, 30, 500}));
  EXPECT_EQ(lTable->AsDateTime("tm").MillisecondsSinceMidnight(), ((13 * 60 + 5) * 60 + 9) * 1000 + 250);
  // A time column holds no day of its own: its date part equals that of a default DateTime.
  EXPECT_EQ(lTable->AsDateTime("tm").DateOnly(), DateTime());
  EXPECT_EQ(lTable->AsDateTime("tm2").MillisecondsSinceMidnight(), 8 * 3600 * 1000);
  EXPECT_EQ(lTable->AsString("i"), "7");
  EXPECT_EQ(lTable->AsString("b"), "True");
  // Asking for a value that does not convert and asking for an unknown column throw different
  // types.
  EXPECT_THROW(lTable->AsInteger("s"), std::invalid_argument);
  EXPECT_THROW(lTable->AsString("nope"), std::out_of_range);

  lTable->Next();
  ASSERT_FALSE(lTable->Eof());
  EXPECT_EQ(lTable->AsString("s"), "");
  // "u" is missing from this record while "s" is null; both read as the empty value of their type.
  EXPECT_EQ(lTable->AsString("u"), "");
  EXPECT_EQ(lTable->AsInteger("i"), 0);
  EXPECT_EQ(lTable->AsCurrency("d"), Currency());
  EXPECT_FALSE(lTable->AsBoolean("b"));
  EXPECT_EQ(lTable->AsDateTime("dtm"), DateTime());
  EXPECT_EQ(lTable->AsDateTime("tm"), DateTime());
  lTable->Next();
  EXPECT_TRUE(lTable->Eof());
}

// The columns may also stand at the top level, without a "view" around them. Times may stop early:
// "07:30" is 27,000,000 ms and "23", hours alone, is 82,800,000 ms.
TEST(ViewToTable, ColumnsWithoutViewAndShortTimes) {
  const auto lTable = ViewToTable(nlohmann::json::parse(
      R"({"columns":[{"name":"tm","vb_primitive":"time"}],"records":[{"tm":"07:30"},{"tm":"23"}]})"));
  EXPECT_EQ(lTable->AsDateTime("tm").MillisecondsSinceMidnight(), (7 * 60 + 30) * 60 * 1000);
  lTable->Next();
  EXPECT_EQ(lTable->AsDateTime("tm").MillisecondsSinceMidnight(), 23 * 3600 * 1000);
}

// Values are converted while the table is built, so the exception comes from ViewToTable itself
// and not from a later read. An unsupported column type throws even when there are no records.
TEST(ViewToTable, ConversionFailures) {
  struct Case {
    const char* name;
    const char* data;
    const char* message;
  };
  const Case kCases[] = {
      {"unsupported type", R"({"columns":[{"name":"img","vb_primitive":"blob"}],"records":[]})",
       "Unsupported type on field: img"},
      {"text in an integer", R"({"columns":[{"name":"n","vb_primitive":"int"}],"records":[{"n":"seven"}]})",
       "Invalid value \"seven\" on field: n"},
      {"bad date", R"({"columns":[{"name":"d","vb_primitive":"datetime"}],"records":[{"d":"2026-13-01"}]})",
       "Invalid value \"2026-13-01\" on field: d"},
      {"bad time", R"({"columns":[{"name":"t","vb_primitive":"time"}],"records":[{"t":"25:00"}]})",
       "Invalid value \"25:00\" on field: t"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    try {
      ViewToTable(nlohmann::json::parse(c.data));
      ADD_FAILURE() << "no exception";
    } catch (const std::runtime_error& e) {
      EXPECT_STREQ(e.what(), c.message);
    }
  }
}

}  // namespace
}  // namespace promoe
