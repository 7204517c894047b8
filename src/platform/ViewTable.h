#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "base/Currency.h"
#include "base/DateTime.h"

namespace promoe {

// Column types of a view answer, one per "vb_primitive" of the platform.
enum class ViewFieldType : uint8_t {
  vft_string = 0,    // "string" (size from "vb_length") and "unique" (size 36)
  vft_text = 1,      // "text": long text
  vft_integer = 2,   // "int", "smallint"
  vft_currency = 3,  // "decimal"
  vft_boolean = 4,   // "bool"
  vft_date = 5,      // "date": whole days
  vft_datetime = 6,  // "datetime"
  vft_time = 7,      // "time": fraction of a day
};

// Texts for the two text types, int32 for integers, Currency, bool, DateTime for the three date types.
using ViewValue = std::variant<std::string, int32_t, Currency, bool, DateTime>;

struct ViewAnswerColumn {
  std::string fName;
  ViewFieldType fType = ViewFieldType::vft_string;
  int32_t fSize = 0;  // characters, for vft_string only
};

// The records of a view answer as typed columns and rows, read with a cursor (First, Next, Eof) and
// column access by name without regard to case. Values are never null: the platform's nulls arrive as
// the empty text, 0, false or day 0.
class ViewTable {
 public:
  // False, and nothing added, when a column of that name exists already.
  bool AddColumn(std::string aName, ViewFieldType aType, int32_t aSize = 0);
  const std::vector<ViewAnswerColumn>& Columns() const { return fColumns; }
  // Index of the column, or -1.
  int32_t FindColumn(std::string_view aName) const;

  // Appends a row of empty values and makes it the current row.
  void AppendRow();
  // Sets a value of the current row; throws std::invalid_argument when the value does not fit the
  // column's type.
  void SetValue(size_t aColumn, ViewValue aValue);

  size_t RecordCount() const { return fRows.size(); }
  void First() { fCurrent = 0; }
  void Next() {
    if (fCurrent < fRows.size()) ++fCurrent;
  }
  bool Eof() const { return fCurrent >= fRows.size(); }

  // Values of the current row. The column must exist (std::out_of_range otherwise) and, except for
  // AsString, be of the getter's kind (std::invalid_argument otherwise); AsDateTime serves the three
  // date types. AsString renders every type: integers and Currency in decimal, Booleans as "True" or
  // "False", dates in ISO form.
  std::string AsString(std::string_view aName) const;
  int32_t AsInteger(std::string_view aName) const;
  Currency AsCurrency(std::string_view aName) const;
  bool AsBoolean(std::string_view aName) const;
  DateTime AsDateTime(std::string_view aName) const;

 private:
  const ViewValue& Value(std::string_view aName) const;

  std::vector<ViewAnswerColumn> fColumns;
  std::vector<std::vector<ViewValue>> fRows;
  size_t fCurrent = 0;
};

}  // namespace promoe
