/*
 * Builds the answer in two passes over the rows, because a column's type depends on all of its
 * values. ColumnType first settles one type per column; the second pass then writes the records by
 * those types and gathers the longest text of each column. The column descriptions are made last,
 * when the lengths are known. Each row must hold a value for every entry of fColumns, as cells are
 * read by column index.
 */
#include "ViewAnswer.h"

#include <algorithm>
#include <cstdint>

#include "ValueCompare.h"

namespace promoe::sim {

namespace {

// Length in UTF-16 code units, the unit of "vb_length".
size_t Utf16Length(const std::string& aText) {
  size_t lLength = 0;
  for (const unsigned char c : aText) {
    // Counts each byte that starts a character, and a four-byte character once more for its
    // surrogate pair: "é" (two bytes) gives 1, an emoji of four bytes gives 2.
    if ((c & 0xC0) != 0x80) ++lLength;
    if (c >= 0xF0) ++lLength;
  }
  return lLength;
}

bool IsInt32(const nlohmann::json& aValue) {
  // Unsigned values come first because is_number_integer is true for them too, and a huge one read
  // as int64_t could turn negative and pass.
  if (aValue.is_number_unsigned()) return aValue.get<uint64_t>() <= INT32_MAX;
  if (aValue.is_number_integer()) return aValue.get<int64_t>() >= INT32_MIN && aValue.get<int64_t>() <= INT32_MAX;
  return false;
}

std::string ColumnType(const ViewRows& aRows, size_t aColumn) {
  bool lAllBool = true, lAllInt = true, lAllNumber = true, lAnyStructured = false, lAnyValue = false;
  for (const auto& lRow : aRows.fValues) {
    const nlohmann::json& lValue = lRow[aColumn];
    if (lValue.is_null()) continue;
    lAnyValue = true;
    lAllBool = lAllBool && lValue.is_boolean();
    lAllInt = lAllInt && IsInt32(lValue);
    lAllNumber = lAllNumber && lValue.is_number();
    lAnyStructured = lAnyStructured || lValue.is_structured();
  }
  // With no value seen the three "all" flags are still true, so an empty or all-null column would
  // otherwise become "bool".
  if (!lAnyValue) return "string";
  if (lAllBool) return "bool";
  // Must precede the decimal test, which whole numbers pass as well; 3000000000 exceeds 32 bits
  // and makes the column "decimal".
  if (lAllInt) return "int";
  if (lAllNumber) return "decimal";
  return lAnyStructured ? "text" : "string";
}

}  // namespace

nlohmann::ordered_json ViewAnswer(const std::string& aViewName, const ViewRows& aRows) {
  std::vector<std::string> lTypes;
  for (size_t c = 0; c < aRows.fColumns.size(); ++c) lTypes.push_back(ColumnType(aRows, c));

  nlohmann::ordered_json lRecords = nlohmann::ordered_json::array();
  std::vector<size_t> lLengths(aRows.fColumns.size(), 255);
  for (const auto& lRow : aRows.fValues) {
    nlohmann::ordered_json lRecord = nlohmann::ordered_json::object();
    for (size_t c = 0; c < aRows.fColumns.size(); ++c) {
      const nlohmann::json& lValue = lRow[c];
      // In a column holding 1 and "a" the type is "string", so the 1 is written as "1".
      const bool lAsText = (lTypes[c] == "string" || lTypes[c] == "text") && !lValue.is_null();
      if (lAsText) {
        const std::string lText = ValueText(lValue);
        lLengths[c] = std::max(lLengths[c], Utf16Length(lText));
        lRecord[aRows.fColumns[c]] = lText;
      } else {
        lRecord[aRows.fColumns[c]] = lValue;
      }
    }
    lRecords.push_back(std::move(lRecord));
  }

  nlohmann::ordered_json lColumns = nlohmann::ordered_json::array();
  for (size_t c = 0; c < aRows.fColumns.size(); ++c) {
    nlohmann::ordered_json lColumn = {{"name", aRows.fColumns[c]}, {"vb_primitive", lTypes[c]}};
    lColumn["vb_length"] = lTypes[c] == "string" ? nlohmann::ordered_json(lLengths[c]) : nlohmann::ordered_json();
    lColumns.push_back(std::move(lColumn));
  }
  nlohmann::ordered_json lData;
  lData["view"] = {{"name", aViewName}, {"columns", std::move(lColumns)}};
  lData["records"] = std::move(lRecords);
  return lData;
}

}  // namespace promoe::sim
