/*
 * Cuts view-language text into pieces, one nesting level at a time. ScanClauses returns each
 * argument as raw text, so going deeper means scanning that argument again, while SplitTopLevel
 * cuts an argument at its outer commas. Both step over quoted texts with SkipQuoted, so
 * parentheses and commas inside quotes have no effect.
 */
#include "ClauseScanner.h"

#include "CaseFold.h"
#include "QueryError.h"

namespace promoe::sim {

namespace {

bool IsBlank(char aChar) { return aChar == ' ' || aChar == '\t' || aChar == '\r' || aChar == '\n'; }

// From aPos just after a quote, to just after the closing quote; a doubled quote stays inside the text.
size_t SkipQuoted(std::string_view aText, size_t aPos) {
  while (aPos < aText.size()) {
    if (aText[aPos] == '\'') {
      if (aPos + 1 < aText.size() && aText[aPos + 1] == '\'') {
        aPos += 2;
        continue;
      }
      return aPos + 1;
    }
    ++aPos;
  }
  throw QueryError("Unterminated text in: " + std::string(aText));
}

// From aPos just after "(", to the position of the matching ")".
size_t FindClosing(std::string_view aText, size_t aPos) {
  // The depth starts at 1 because the caller has already passed the opening parenthesis. In
  // "(a(b))" from position 1 it rises to 2, falls to 1 at position 4 and reaches 0 at position 5,
  // which is returned.
  int lDepth = 1;
  while (aPos < aText.size()) {
    const char c = aText[aPos];
    if (c == '\'') {
      aPos = SkipQuoted(aText, aPos + 1);
      continue;
    }
    if (c == '(') ++lDepth;
    if (c == ')' && --lDepth == 0) return aPos;
    ++aPos;
  }
  throw QueryError("Missing closing parenthesis in: " + std::string(aText));
}

}  // namespace

std::vector<Clause> ScanClauses(std::string_view aText) {
  std::vector<Clause> lClauses;
  size_t lPos = 0;
  while (lPos < aText.size()) {
    const char c = aText[lPos];
    if (IsBlank(c) || c == ')') {
      ++lPos;
      continue;
    }
    // A clause has to start with a keyword. Without this check a quote here would give an empty
    // keyword and leave lPos unmoved, so the loop would never end.
    if (c == '(' || c == '\'')
      throw QueryError("Expected a keyword at position " + std::to_string(lPos) + " in: " + std::string(aText));
    const size_t lStart = lPos;
    while (lPos < aText.size() && !IsBlank(aText[lPos]) && aText[lPos] != '(' && aText[lPos] != ')' &&
           aText[lPos] != '\'')
      ++lPos;
    Clause lClause{std::string(aText.substr(lStart, lPos - lStart)), std::nullopt};
    // Looks past blanks with a separate position, so "name (x)" still gets its argument; lPos
    // moves only when a parenthesis follows.
    size_t lNext = lPos;
    while (lNext < aText.size() && IsBlank(aText[lNext])) ++lNext;
    if (lNext < aText.size() && aText[lNext] == '(') {
      const size_t lClose = FindClosing(aText, lNext + 1);
      // For "filter(a(b))" lNext is 6 and lClose is 11, so the argument is the 4 characters "a(b)"
      // and scanning goes on at 12.
      lClause.fArgument = std::string(aText.substr(lNext + 1, lClose - lNext - 1));
      lPos = lClose + 1;
    }
    lClauses.push_back(std::move(lClause));
  }
  return lClauses;
}

std::vector<std::string> SplitTopLevel(std::string_view aText) {
  std::vector<std::string> lParts;
  size_t lStart = 0;
  size_t lPos = 0;
  int lDepth = 0;
  while (lPos < aText.size()) {
    const char c = aText[lPos];
    if (c == '\'') {
      lPos = SkipQuoted(aText, lPos + 1);
      continue;
    }
    if (c == '(') ++lDepth;
    if (c == ')') --lDepth;
    if (c == ',' && lDepth == 0) {
      lParts.emplace_back(Trim(aText.substr(lStart, lPos - lStart)));
      lStart = lPos + 1;
    }
    ++lPos;
  }
  // The rest after the last comma is added even when empty: "" gives one empty part, and "a,"
  // gives "a" and "".
  lParts.emplace_back(Trim(aText.substr(lStart)));
  return lParts;
}

}  // namespace promoe::sim
