#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace promoe {

// A table for the terminal whose columns are as wide as their widest cell, title included, so long codes
// and descriptions never push a column out of line. Widths count characters, not bytes.
class TextTable {
 public:
  enum class Align { Left, Right };
  struct Column {
    std::string fTitle;
    Align fAlign = Align::Left;
  };

  explicit TextTable(std::vector<Column> aColumns);

  // A row has one cell per column; missing cells are empty.
  void AddRow(std::vector<std::string> aCells);
  bool Empty() const { return fRows.empty(); }

  // The title row (left out when every title is empty) and the rows, each line indented by aIndent, columns two spaces
  // apart, no trailing blanks.
  std::string Render(std::string_view aIndent = "  ") const;

 private:
  std::vector<Column> fColumns;
  std::vector<std::vector<std::string>> fRows;
};

}  // namespace promoe
