/*
 * Stores rows as they come and lays them out only in Render, which measures every title and cell
 * before it writes a line.
 */
#include "TextTable.h"

#include <algorithm>

namespace promoe {

namespace {

// Skips UTF-8 continuation bytes (binary 10xxxxxx), so "é", two bytes long, counts as 1.
size_t DisplayWidth(std::string_view aText) {
  return static_cast<size_t>(std::count_if(aText.begin(), aText.end(), [](char c) { return (c & 0xC0) != 0x80; }));
}

}  // namespace

TextTable::TextTable(std::vector<Column> aColumns) : fColumns(std::move(aColumns)) {}

void TextTable::AddRow(std::vector<std::string> aCells) {
  // Also drops cells beyond the last column, which keeps Render's index into lWidths in range.
  aCells.resize(fColumns.size());
  fRows.push_back(std::move(aCells));
}

std::string TextTable::Render(std::string_view aIndent) const {
  std::vector<size_t> lWidths;
  for (const Column& lColumn : fColumns) lWidths.push_back(DisplayWidth(lColumn.fTitle));
  for (const auto& lRow : fRows)
    for (size_t lIndex = 0; lIndex < lRow.size(); ++lIndex)
      lWidths[lIndex] = std::max(lWidths[lIndex], DisplayWidth(lRow[lIndex]));

  std::string lText;
  const auto lRender = [&](const auto& aCellOf) {
    std::string lLine(aIndent);
    for (size_t lIndex = 0; lIndex < fColumns.size(); ++lIndex) {
      const std::string& lCell = aCellOf(lIndex);
      // The unsigned subtraction cannot wrap, since the width is the maximum over this column's
      // cells and title.
      const std::string lPad(lWidths[lIndex] - DisplayWidth(lCell), ' ');
      if (lIndex > 0) lLine += "  ";
      lLine += fColumns[lIndex].fAlign == Align::Right ? lPad + lCell : lCell + lPad;
    }
    // On an all-blank line find_last_not_of returns npos, and npos + 1 is 0, so the indent goes
    // too.
    lLine.erase(lLine.find_last_not_of(' ') + 1);
    lText += lLine + "\n";
  };
  if (std::any_of(fColumns.begin(), fColumns.end(), [](const Column& c) { return !c.fTitle.empty(); }))
    lRender([&](size_t aIndex) -> const std::string& { return fColumns[aIndex].fTitle; });
  for (const auto& lRow : fRows) lRender([&](size_t aIndex) -> const std::string& { return lRow[aIndex]; });
  return lText;
}

}  // namespace promoe
