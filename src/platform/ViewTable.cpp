/*
 * Keeps typed rows and columns in memory behind a cursor. A cell is created with the empty value
 * of its column's type, and from then on the variant alternative it holds serves as its type:
 * writes are compared with it and typed reads must ask for it. Reads go through one lookup that
 * resolves the column name and then the current row, so a caller needs a current row before it
 * reads or sets anything.
 */
#include "platform/ViewTable.h"

#include <stdexcept>

#include "base/TextUtils.h"

namespace promoe {

namespace {

ViewValue EmptyValue(ViewFieldType aType) {
  switch (aType) {
    case ViewFieldType::vft_string:
    case ViewFieldType::vft_text:
      return std::string();
    case ViewFieldType::vft_integer:
      return int32_t{0};
    case ViewFieldType::vft_currency:
      return Currency();
    case ViewFieldType::vft_boolean:
      return false;
    case ViewFieldType::vft_date:
    case ViewFieldType::vft_datetime:
    case ViewFieldType::vft_time:
      return DateTime();
  }
  throw std::invalid_argument("unknown column type");
}

// Returns a reference into the variant, without any conversion: an integer column read as Currency
// throws.
template <typename T>
const T& As(const ViewValue& aValue, std::string_view aName) {
  if (const T* lValue = std::get_if<T>(&aValue)) return *lValue;
  throw std::invalid_argument("Field '" + std::string(aName) + "' is of another type");
}

}  // namespace

// Rows that exist already get an empty cell for the new column, so a row stays as long as the
// column list and a column index is valid in it.
bool ViewTable::AddColumn(std::string aName, ViewFieldType aType, int32_t aSize) {
  if (FindColumn(aName) >= 0) return false;
  fColumns.push_back({std::move(aName), aType, aSize});
  for (auto& lRow : fRows) lRow.push_back(EmptyValue(aType));
  return true;
}

int32_t ViewTable::FindColumn(std::string_view aName) const {
  const std::string lName(aName);
  for (size_t i = 0; i < fColumns.size(); ++i) {
    if (SameText(fColumns[i].fName, lName)) return static_cast<int32_t>(i);
  }
  return -1;
}

void ViewTable::AppendRow() {
  std::vector<ViewValue> lRow;
  lRow.reserve(fColumns.size());
  for (const auto& lColumn : fColumns) lRow.push_back(EmptyValue(lColumn.fType));
  fRows.push_back(std::move(lRow));
  fCurrent = fRows.size() - 1;
}

void ViewTable::SetValue(size_t aColumn, ViewValue aValue) {
  if (Eof()) throw std::out_of_range("no current row");
  // The bounds-checked at() turns an index beyond the last column into std::out_of_range.
  auto& lCell = fRows[fCurrent].at(aColumn);
  // Comparing alternatives cannot tell date, datetime and time columns apart, since the three hold
  // a DateTime; the caller must supply a value that suits the column.
  if (lCell.index() != aValue.index()) {
    throw std::invalid_argument("value does not fit field '" + fColumns[aColumn].fName + "'");
  }
  lCell = std::move(aValue);
}

// An unknown column is reported before a missing row, so a misspelt name shows up even on an empty
// table.
const ViewValue& ViewTable::Value(std::string_view aName) const {
  int32_t lIndex = FindColumn(aName);
  if (lIndex < 0) throw std::out_of_range("Field '" + std::string(aName) + "' not found");
  if (Eof()) throw std::out_of_range("no current row");
  return fRows[fCurrent][static_cast<size_t>(lIndex)];
}

std::string ViewTable::AsString(std::string_view aName) const {
  const ViewValue& lValue = Value(aName);
  // Value has thrown by now if the name is unknown, so the index cannot be -1. The column is
  // needed because its type picks the format of a DateTime.
  const auto& lColumn = fColumns[static_cast<size_t>(FindColumn(aName))];
  return std::visit(
      [&lColumn](const auto& aValue) -> std::string {
        using T = std::decay_t<decltype(aValue)>;
        if constexpr (std::is_same_v<T, std::string>) {
          return aValue;
        } else if constexpr (std::is_same_v<T, int32_t>) {
          return std::to_string(aValue);
        } else if constexpr (std::is_same_v<T, Currency>) {
          return aValue.ToString();
        } else if constexpr (std::is_same_v<T, bool>) {
          return aValue ? "True" : "False";
        } else if (lColumn.fType == ViewFieldType::vft_date) {
          return FormatDateTime("yyyy-mm-dd", aValue);
        } else if (lColumn.fType == ViewFieldType::vft_time) {
          return FormatDateTime("hh:nn:ss.zzz", aValue);
        } else {
          return FormatIso8601(aValue);
        }
      },
      lValue);
}

int32_t ViewTable::AsInteger(std::string_view aName) const { return As<int32_t>(Value(aName), aName); }

Currency ViewTable::AsCurrency(std::string_view aName) const { return As<Currency>(Value(aName), aName); }

bool ViewTable::AsBoolean(std::string_view aName) const { return As<bool>(Value(aName), aName); }

DateTime ViewTable::AsDateTime(std::string_view aName) const { return As<DateTime>(Value(aName), aName); }

}  // namespace promoe
