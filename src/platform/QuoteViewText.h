#pragma once

#include <string>
#include <string_view>

namespace promoe {

// A text to be placed between single quotes in a view query ("eq('" + QuoteViewText(code) + "')"):
// each single quote is doubled, so a code like O'Neil stays one literal and cannot end the quoted
// text and add conditions of its own. The surrounding quotes are the caller's.
inline std::string QuoteViewText(std::string_view aText) {
  std::string lResult;
  lResult.reserve(aText.size());
  for (char lChar : aText) {
    lResult += lChar;
    if (lChar == '\'') lResult += '\'';
  }
  return lResult;
}

}  // namespace promoe
