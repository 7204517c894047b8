/*
 * Writes a list of texts as one comma-separated line and reads such a line back. JoinDelimited
 * quotes just the items that SplitDelimited would otherwise cut or misread, so both sides rest on
 * the same IsBlank, kQuote and kDelimiter. While reading, the helpers share one position, which
 * each moves past what it consumed.
 */
#include "base/DelimitedText.h"

namespace promoe {

namespace {

constexpr char kDelimiter = ',';
constexpr char kQuote = '"';

// The cast keeps bytes from 0x80 up, as in UTF-8 letters, from counting as negative and so as
// blank where char is signed.
bool IsBlank(char c) { return static_cast<unsigned char>(c) <= ' '; }

bool NeedsQuotes(std::string_view aItem) {
  for (const char c : aItem)
    if (IsBlank(c) || c == kQuote || c == kDelimiter) return true;
  return false;
}

void AppendQuoted(std::string& aLine, std::string_view aItem) {
  aLine += kQuote;
  for (const char c : aItem) {
    if (c == kQuote) aLine += kQuote;
    aLine += c;
  }
  aLine += kQuote;
}

// Reads a quoted item starting at the opening quote; an item without closing quote runs to the end.
std::string ReadQuoted(std::string_view aLine, size_t& aPos) {
  std::string lItem;
  ++aPos;
  while (aPos < aLine.size()) {
    const char c = aLine[aPos++];
    if (c != kQuote) {
      lItem += c;
    } else if (aPos < aLine.size() && aLine[aPos] == kQuote) {
      lItem += kQuote;
      ++aPos;
    } else {
      break;
    }
  }
  return lItem;
}

void SkipBlanks(std::string_view aLine, size_t& aPos) {
  while (aPos < aLine.size() && IsBlank(aLine[aPos])) ++aPos;
}

}  // namespace

std::string JoinDelimited(const std::vector<std::string>& aItems) {
  if (aItems.size() == 1 && aItems.front().empty()) return std::string(2, kQuote);
  std::string lLine;
  for (size_t i = 0; i < aItems.size(); ++i) {
    if (i > 0) lLine += kDelimiter;
    if (NeedsQuotes(aItems[i]))
      AppendQuoted(lLine, aItems[i]);
    else
      lLine += aItems[i];
  }
  return lLine;
}

std::vector<std::string> SplitDelimited(std::string_view aLine) {
  std::vector<std::string> lItems;
  size_t lPos = 0;
  SkipBlanks(aLine, lPos);
  while (lPos < aLine.size()) {
    if (aLine[lPos] == kQuote) {
      lItems.push_back(ReadQuoted(aLine, lPos));
    } else {
      // At a comma this takes no characters and gives an empty item; the comma is then consumed
      // below, so the loop still advances: "a,,b" gives "a", "" and "b".
      const size_t lStart = lPos;
      while (lPos < aLine.size() && !IsBlank(aLine[lPos]) && aLine[lPos] != kDelimiter) ++lPos;
      lItems.emplace_back(aLine.substr(lStart, lPos - lStart));
    }
    SkipBlanks(aLine, lPos);
    if (lPos < aLine.size() && aLine[lPos] == kDelimiter) {
      if (lPos + 1 == aLine.size()) lItems.emplace_back();
      ++lPos;
      SkipBlanks(aLine, lPos);
    }
  }
  return lItems;
}

}  // namespace promoe
