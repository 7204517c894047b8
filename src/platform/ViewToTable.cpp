/*
 * Builds a typed table from JSON in two passes: the column descriptions fix the types, then the
 * records are read cell by cell against them. ReadValue picks the reader by column type, and its
 * result is the variant alternative that the table's SetValue demands. Null and absent members
 * become empty values, while a value that its reader refuses ends the whole conversion with an
 * exception naming the field, so the caller never receives a partly filled table.
 */
#include "platform/ViewToTable.h"

#include <charconv>
#include <limits>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "base/DateTime.h"

namespace promoe {

namespace {

using nlohmann::json;

constexpr int32_t kDefaultStringLength = 4000;
constexpr int32_t kUniqueLength = 36;

struct ColumnType {
  ViewFieldType fType;
  int32_t fSize;
};

// An unknown or absent "vb_primitive" throws instead of falling back to text. The size matters for
// the string type alone and is 0 for the others.
ColumnType TypeOf(const json& aColumn, const std::string& aName) {
  const std::string lPrimitive = aColumn.value("vb_primitive", std::string());
  if (lPrimitive == "string") {
    // A length that is absent, null or not an integer gives the default of 4000.
    auto lLength = aColumn.find("vb_length");
    int32_t lSize =
        lLength != aColumn.end() && lLength->is_number_integer() ? lLength->get<int32_t>() : kDefaultStringLength;
    return {ViewFieldType::vft_string, lSize};
  }
  if (lPrimitive == "unique") return {ViewFieldType::vft_string, kUniqueLength};
  if (lPrimitive == "text") return {ViewFieldType::vft_text, 0};
  if (lPrimitive == "int" || lPrimitive == "smallint") return {ViewFieldType::vft_integer, 0};
  if (lPrimitive == "decimal") return {ViewFieldType::vft_currency, 0};
  if (lPrimitive == "bool") return {ViewFieldType::vft_boolean, 0};
  if (lPrimitive == "date") return {ViewFieldType::vft_date, 0};
  if (lPrimitive == "datetime") return {ViewFieldType::vft_datetime, 0};
  if (lPrimitive == "time") return {ViewFieldType::vft_time, 0};
  throw std::runtime_error("Unsupported type on field: " + aName);
}

[[noreturn]] void Unreadable(const std::string& aName, const json& aValue) {
  throw std::runtime_error("Invalid value " + aValue.dump() + " on field: " + aName);
}

// Anything that is not a string is kept as its JSON text, so the number 12 reads as "12" and true
// as "true".
std::string ReadText(const json& aValue) {
  if (aValue.is_null()) return {};
  if (aValue.is_string()) return aValue.get<std::string>();
  return aValue.dump();
}

int32_t ReadInteger(const json& aValue, const std::string& aName) {
  if (aValue.is_null()) return 0;
  // An integer outside the int32 range falls through to the error at the end; it is neither cut
  // nor clamped.
  if (aValue.is_number_integer()) {
    const int64_t lValue = aValue.get<int64_t>();
    if (lValue >= std::numeric_limits<int32_t>::min() && lValue <= std::numeric_limits<int32_t>::max()) {
      return static_cast<int32_t>(lValue);
    }
  } else if (aValue.is_string()) {
    const std::string& lText = aValue.get_ref<const std::string&>();
    int32_t lResult = 0;
    auto [lEnd, lError] = std::from_chars(lText.data(), lText.data() + lText.size(), lResult);
    // The whole text must be consumed: "12" is read, while "12a", " 12" and the empty text are
    // refused. So is "+12", because from_chars takes no plus sign.
    if (lError == std::errc() && lEnd == lText.data() + lText.size() && !lText.empty()) return lResult;
  }
  Unreadable(aName, aValue);
}

Currency ReadCurrency(const json& aValue, const std::string& aName) {
  if (aValue.is_null()) return Currency();
  // A number is first turned into its JSON text, so numbers and strings pass through the same
  // parser and no double arithmetic touches the amount here.
  if (aValue.is_number() || aValue.is_string()) {
    if (auto lValue = Currency::Parse(ReadText(aValue))) return *lValue;
  }
  Unreadable(aName, aValue);
}

bool ReadBoolean(const json& aValue, const std::string& aName) {
  if (aValue.is_null()) return false;
  if (aValue.is_boolean()) return aValue.get<bool>();
  Unreadable(aName, aValue);
}

DateTime ReadDateTime(const json& aValue, const std::string& aName) {
  if (aValue.is_null()) return DateTime();
  if (aValue.is_string()) {
    if (auto lValue = ParseIso8601ReturnUtc(aValue.get_ref<const std::string&>())) return *lValue;
  }
  Unreadable(aName, aValue);
}

// Positional hh:mm:ss.zzz; parts beyond the end of the text count as 0.
DateTime ReadPlainTime(const std::string& aText, const json& aValue, const std::string& aName) {
  // For "18:05" the hour comes from position 0 and the minute from position 3; the seconds would
  // start at 6, beyond the five characters, and become 0. A part that is present must consist of a
  // number to its end.
  auto lPart = [&](size_t aStart, size_t aCount) {
    if (aStart >= aText.size()) return 0;
    std::string_view lDigits = std::string_view(aText).substr(aStart, aCount);
    int lResult = 0;
    auto [lEnd, lError] = std::from_chars(lDigits.data(), lDigits.data() + lDigits.size(), lResult);
    if (lError != std::errc() || lEnd != lDigits.data() + lDigits.size()) Unreadable(aName, aValue);
    return lResult;
  };
  // Positions 2, 5 and 8 hold the separators and are skipped without a look at which character
  // stands there.
  const int lHour = lPart(0, 2), lMinute = lPart(3, 2), lSecond = lPart(6, 2), lMillisecond = lPart(9, 3);
  if (lHour > 23 || lMinute > 59 || lSecond > 59) Unreadable(aName, aValue);
  // 18:00:00 gives 64,800,000 milliseconds, which divided by the length of a day is 0.75.
  const double lMilliseconds = ((lHour * 60.0 + lMinute) * 60.0 + lSecond) * 1000.0 + lMillisecond;
  return DateTime(lMilliseconds / DateTime::kMillisecondsPerDay);
}

// A "T" marks a full date-time. That one goes through the ISO reader, which returns UTC, and just
// its time of day is kept; a text without "T" is taken as it stands.
DateTime ReadTime(const json& aValue, const std::string& aName) {
  if (aValue.is_null()) return DateTime();
  if (!aValue.is_string()) Unreadable(aName, aValue);
  const std::string& lText = aValue.get_ref<const std::string&>();
  if (lText.find('T') == std::string::npos) return ReadPlainTime(lText, aValue, aName);
  return DateTime(ReadDateTime(aValue, aName).TimeOfDay());
}

ViewValue ReadValue(const json& aValue, const ViewAnswerColumn& aColumn) {
  switch (aColumn.fType) {
    case ViewFieldType::vft_string:
    case ViewFieldType::vft_text:
      return ReadText(aValue);
    case ViewFieldType::vft_integer:
      return ReadInteger(aValue, aColumn.fName);
    case ViewFieldType::vft_currency:
      return ReadCurrency(aValue, aColumn.fName);
    case ViewFieldType::vft_boolean:
      return ReadBoolean(aValue, aColumn.fName);
    case ViewFieldType::vft_date:
      return ReadDateTime(aValue, aColumn.fName).DateOnly();
    case ViewFieldType::vft_datetime:
      return ReadDateTime(aValue, aColumn.fName);
    case ViewFieldType::vft_time:
      return ReadTime(aValue, aColumn.fName);
  }
  throw std::logic_error("unknown column type");
}

}  // namespace

std::unique_ptr<ViewTable> ViewToTable(const json& aData) {
  auto lTable = std::make_unique<ViewTable>();
  // When "view" is present its "columns" must be too; there is no second try at the top level. A
  // missing member throws the JSON library's own exception, not std::runtime_error.
  auto lView = aData.find("view");
  const json& lColumns = lView != aData.end() ? lView->at("columns") : aData.at("columns");
  for (const json& lColumn : lColumns) {
    const std::string lName = lColumn.at("name").get<std::string>();
    // The first column of a name wins, compared without regard to case. The test comes before
    // TypeOf, so a repeat with an unsupported type does no harm.
    if (lTable->FindColumn(lName) >= 0) continue;
    const ColumnType lType = TypeOf(lColumn, lName);
    lTable->AddColumn(lName, lType.fType, lType.fSize);
  }
  // A default-constructed json is null, so a member absent from a record takes the same path as an
  // explicit null.
  static const json kNull;
  // A reference into the table, usable throughout the loop because no column is added once the
  // rows begin.
  const auto& lDefinitions = lTable->Columns();
  for (const json& lRecord : aData.at("records")) {
    lTable->AppendRow();
    for (size_t i = 0; i < lDefinitions.size(); ++i) {
      // The member is looked up by its exact name, case included, unlike the table's own column
      // search.
      auto lMember = lRecord.find(lDefinitions[i].fName);
      lTable->SetValue(i, ReadValue(lMember != lRecord.end() ? *lMember : kNull, lDefinitions[i]));
    }
  }
  // AppendRow leaves the cursor on the last row, so it has to be moved back. Without records the
  // table is at Eof right away.
  lTable->First();
  return lTable;
}

}  // namespace promoe
