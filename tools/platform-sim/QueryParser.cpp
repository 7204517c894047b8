/*
 * Turns query text into the QueryAst tree by recursive descent. ScanClauses cuts a text into
 * keywords with optional arguments, and each argument goes to the parser for its kind, which may
 * scan it again; nested conditions, sub-views and function arguments are handled this way. Member
 * names, joined classes and function names are folded here, and the evaluator compares them on
 * that basis, while names given in class(...) and name(...) stay as written. A text that fails a
 * check throws QueryError, so callers do not get a partial tree.
 */
#include "QueryParser.h"

#include <cctype>

#include "CaseFold.h"
#include "ClauseScanner.h"
#include "QueryError.h"

namespace promoe::sim {

namespace {

// Missing parentheses are an error but empty ones are not: filter() passes and a lone filter
// throws. The result refers into aClause, which has to outlive it.
const std::string& RequireArgument(const Clause& aClause) {
  if (!aClause.fArgument) throw QueryError("Keyword " + aClause.fKeyword + " needs an argument in parentheses");
  return *aClause.fArgument;
}

// Accepts an optional sign, digits and one decimal point, with at least one digit: "-1.5", "5."
// and ".5" pass, "-" and "." do not. A date such as 2024-01-01 stops at its first inner hyphen and
// is refused.
bool IsNumber(std::string_view aText) {
  size_t i = 0;
  if (i < aText.size() && (aText[i] == '-' || aText[i] == '+')) ++i;
  bool lDigits = false;
  while (i < aText.size() && std::isdigit(static_cast<unsigned char>(aText[i]))) ++i, lDigits = true;
  if (i < aText.size() && aText[i] == '.') {
    ++i;
    while (i < aText.size() && std::isdigit(static_cast<unsigned char>(aText[i]))) ++i, lDigits = true;
  }
  return lDigits && i == aText.size();
}

Literal ParseLiteral(std::string_view aText) {
  const std::string_view lText = Trim(aText);
  if (lText.empty()) throw QueryError("Empty value");
  // Text without a leading quote is kept as it stands, so dates and numbers are not validated
  // here.
  if (lText.front() != '\'') return {std::string(lText), false};
  if (lText.size() < 2 || lText.back() != '\'') throw QueryError("Unterminated text: " + std::string(lText));
  Literal lLiteral{{}, true};
  // Runs between the outer quotes and turns each doubled quote into one: 'it''s' gives it's, and
  // '' gives an empty text.
  for (size_t i = 1; i + 1 < lText.size(); ++i) {
    lLiteral.fText += lText[i];
    if (lText[i] == '\'') {
      // The bound keeps the closing quote from being taken as the second half of a pair, so 'ab''
      // throws.
      if (i + 2 >= lText.size() || lText[i + 1] != '\'') throw QueryError("Unescaped quote in: " + std::string(lText));
      ++i;
    }
  }
  return lLiteral;
}

// Splits at the dots and folds each name; blanks around a name are dropped. aWhole serves only the
// error messages.
std::vector<std::string> ParseSegments(std::string_view aText, std::string_view aWhole) {
  std::vector<std::string> lSegments;
  size_t lStart = 0;
  while (true) {
    const size_t lDot = aText.find('.', lStart);
    const std::string_view lSegment = Trim(aText.substr(lStart, lDot == std::string_view::npos ? lDot : lDot - lStart));
    // Also catches a leading, doubled or trailing dot, since each leaves an empty piece.
    if (lSegment.empty()) throw QueryError("Empty name in reference: " + std::string(aWhole));
    for (const char c : lSegment) {
      if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_' && c != '$' && c != '#')
        throw QueryError("Unexpected character in reference: " + std::string(aWhole));
    }
    lSegments.push_back(Fold(lSegment));
    if (lDot == std::string_view::npos) return lSegments;
    lStart = lDot + 1;
  }
}

// The caller has seen the opening [, so there is at least one bracket.
// "[Calendar][PriceCalendarType]@kPriceCalendar.ValidityPeriod.StartDate" gives the member
// calendar, the class kpricecalendar and the segments validityperiod and startdate. Brackets after
// the first are read but not kept.
Reference ParseCalendar(std::string_view aText) {
  std::vector<std::string> lBrackets;
  size_t lPos = 0;
  while (lPos < aText.size() && aText[lPos] == '[') {
    const size_t lClose = aText.find(']', lPos);
    if (lClose == std::string_view::npos) throw QueryError("Missing ] in reference: " + std::string(aText));
    lBrackets.emplace_back(Trim(aText.substr(lPos + 1, lClose - lPos - 1)));
    lPos = lClose + 1;
  }
  // The @ must follow the last bracket directly; a blank between them is refused.
  if (lBrackets.front().empty() || lPos >= aText.size() || aText[lPos] != '@')
    throw QueryError("Expected [member][kind]@class.path: " + std::string(aText));
  auto lSegments = ParseSegments(aText.substr(lPos + 1), aText);
  if (lSegments.size() < 2) throw QueryError("Expected a path after the class: " + std::string(aText));
  CalendarRef lCalendar{Fold(lBrackets.front()), lSegments.front(), {}};
  lCalendar.fSegments.assign(lSegments.begin() + 1, lSegments.end());
  return {std::move(lCalendar)};
}

Reference ParseFunction(std::string_view aText, size_t aOpen) {
  const std::string_view lName = Trim(aText.substr(0, aOpen));
  const std::vector<Clause> lClauses = ScanClauses(aText);
  // The call has to be the whole text: a second clause, or anything after the closing parenthesis,
  // is malformed.
  if (lName.empty() || lClauses.size() != 1 || aText.back() != ')')
    throw QueryError("Malformed function reference: " + std::string(aText));
  FunctionRef lFunction{Fold(lName), {}};
  const std::string_view lArguments = Trim(*lClauses.front().fArgument);
  // GetDate() has only blanks or nothing between its parentheses and gets an empty argument list.
  // Otherwise each argument is a full reference, so calls can be nested.
  if (!lArguments.empty()) {
    for (const std::string& lArgument : SplitTopLevel(lArguments))
      lFunction.fArguments.push_back(ParseReference(lArgument));
  }
  return {std::move(lFunction)};
}

// filter() with nothing inside admits every record, as no filter does: a filter cluster whose filter is empty holds
// every object.
std::unique_ptr<Condition> ParseOptionalFilter(std::string_view aText) {
  if (Trim(aText).empty()) return nullptr;
  return std::make_unique<Condition>(ParseCondition(aText));
}

// A keyword outside the table, such as gt, throws. A new operator also needs a case in
// QueryEvaluator::Holds, whose default answers false, and one in ParseValues unless it takes
// exactly one value.
CompareOp ParseOp(const std::string& aKeyword) {
  static const std::pair<const char*, CompareOp> kOps[] = {
      {"eq", CompareOp::eq}, {"lt", CompareOp::lt}, {"le", CompareOp::le}, {"ge", CompareOp::ge},
      {"nu", CompareOp::nu}, {"nn", CompareOp::nn}, {"in", CompareOp::in}, {"ni", CompareOp::ni}};
  for (const auto& [lName, lOp] : kOps) {
    if (SameText(aKeyword, lName)) return lOp;
  }
  throw QueryError("Unknown operator: " + aKeyword);
}

// Tells a sub-view from a list of values. The keyword must end the text or be followed by white
// space, so a bare value such as viewer is still read as a value.
bool StartsWithViewKeyword(std::string_view aText) {
  const std::string_view lText = Trim(aText);
  return lText.size() >= 4 && SameText(lText.substr(0, 4), "view") &&
         (lText.size() == 4 || lText[4] == ' ' || lText[4] == '\t' || lText[4] == '\r' || lText[4] == '\n');
}

std::unique_ptr<SubView> ParseSubView(std::string_view aText) {
  const std::vector<Clause> lClauses = ScanClauses(aText);
  auto lSubView = std::make_unique<SubView>();
  // A default Reference already holds an empty Literal, so whether reference(...) was given has to
  // be tracked separately.
  bool lHasReference = false;
  // Clause 0 is the view keyword that StartsWithViewKeyword recognised. A name(...) is accepted
  // and dropped.
  for (size_t i = 1; i < lClauses.size(); ++i) {
    const Clause& lClause = lClauses[i];
    const std::string& lArgument = RequireArgument(lClause);
    if (SameText(lClause.fKeyword, "class")) {
      lSubView->fClassName = std::string(Trim(lArgument));
    } else if (SameText(lClause.fKeyword, "reference")) {
      lSubView->fReference = ParseReference(lArgument);
      lHasReference = true;
    } else if (SameText(lClause.fKeyword, "filter")) {
      lSubView->fFilter = ParseOptionalFilter(lArgument);
    } else if (!SameText(lClause.fKeyword, "name")) {
      throw QueryError("Unexpected " + lClause.fKeyword + " in sub-view: " + std::string(aText));
    }
  }
  if (lSubView->fClassName.empty() || !lHasReference)
    throw QueryError("A sub-view needs class(...) and reference(...): " + std::string(aText));
  return lSubView;
}

// fOp must be set before the call, as it decides how the argument is read. For nu and nn the
// argument is ignored, though ParseCondition still demands the parentheses, as in nu().
void ParseValues(Comparison& aComparison, const std::string& aArgument) {
  switch (aComparison.fOp) {
    case CompareOp::nu:
    case CompareOp::nn:
      return;
    case CompareOp::in:
    case CompareOp::ni:
      if (StartsWithViewKeyword(aArgument)) {
        aComparison.fSubView = ParseSubView(aArgument);
        return;
      }
      for (const std::string& lValue : SplitTopLevel(aArgument)) aComparison.fValues.push_back(ParseLiteral(lValue));
      return;
    default:
      aComparison.fValues.push_back(ParseLiteral(aArgument));
      return;
  }
}

// A direction applies to the field before it: "field(a) direction(desc) field(b)" sorts a
// descending and b ascending. One with no field before it throws.
std::vector<OrderKey> ParseOrder(const std::string& aText) {
  std::vector<OrderKey> lKeys;
  for (const Clause& lClause : ScanClauses(aText)) {
    const std::string& lArgument = RequireArgument(lClause);
    if (SameText(lClause.fKeyword, "field")) {
      lKeys.push_back({ParseReference(lArgument), false});
    } else if (SameText(lClause.fKeyword, "direction") && !lKeys.empty()) {
      const std::string_view lDirection = Trim(lArgument);
      if (!SameText(lDirection, "asc") && !SameText(lDirection, "desc"))
        throw QueryError("Unknown direction: " + lArgument);
      lKeys.back().fDescending = SameText(lDirection, "desc");
    } else {
      throw QueryError("Unexpected " + lClause.fKeyword + " in order: " + aText);
    }
  }
  return lKeys;
}

}  // namespace

Reference ParseReference(std::string_view aText) {
  const std::string_view lText = Trim(aText);
  if (lText.empty()) throw QueryError("Empty reference");
  // The order of these tests matters. Quoted text comes first so that brackets or parentheses
  // inside it have no meaning, and numbers come before paths because 1.5 would otherwise be read
  // as the segments 1 and 5.
  if (lText.front() == '\'' || IsNumber(lText)) return {ParseLiteral(lText)};
  if (lText.front() == '[') return ParseCalendar(lText);
  if (const size_t lOpen = lText.find('('); lOpen != std::string_view::npos) return ParseFunction(lText, lOpen);
  // The first segment is the class and the rest is the path: "*kSalesPriceGroup.Code" gives the
  // class ksalespricegroup and the segment code.
  if (lText.front() == '*') {
    auto lSegments = ParseSegments(lText.substr(1), lText);
    if (lSegments.size() < 2) throw QueryError("Expected *class.path: " + std::string(lText));
    PathRef lPath{lSegments.front(), {}};
    lPath.fSegments.assign(lSegments.begin() + 1, lSegments.end());
    return {std::move(lPath)};
  }
  return {PathRef{{}, ParseSegments(lText, lText)}};
}

Condition ParseCondition(std::string_view aText) {
  const std::vector<Clause> lClauses = ScanClauses(aText);
  if (lClauses.size() < 2 || !SameText(lClauses[0].fKeyword, "field"))
    throw QueryError("Expected field(...) op(...): " + std::string(aText));
  Condition lCondition;
  lCondition.fFirst.fLeft = ParseReference(RequireArgument(lClauses[0]));
  lCondition.fFirst.fOp = ParseOp(lClauses[1].fKeyword);
  ParseValues(lCondition.fFirst, RequireArgument(lClauses[1]));
  // Links are added in the order written, and each argument becomes a condition of its own. In
  // "field(a) eq(1) or(field(b) eq(2) and(field(c) eq(3)))" the outer chain has one or link, and
  // the and belongs to the condition inside it.
  for (size_t i = 2; i < lClauses.size(); ++i) {
    const Clause& lClause = lClauses[i];
    Junction lJunction;
    if (SameText(lClause.fKeyword, "and"))
      lJunction = Junction::kAnd;
    else if (SameText(lClause.fKeyword, "or"))
      lJunction = Junction::kOr;
    else
      throw QueryError("Expected and(...) or or(...) instead of " + lClause.fKeyword + " in: " + std::string(aText));
    lCondition.fChain.push_back({lJunction, std::make_unique<Condition>(ParseCondition(RequireArgument(lClause)))});
  }
  return lCondition;
}

View ParseView(std::string_view aText) {
  const std::vector<Clause> lClauses = ScanClauses(aText);
  if (lClauses.empty() || !SameText(lClauses[0].fKeyword, "view") || lClauses[0].fArgument)
    throw QueryError("A view begins with the keyword view");
  View lView;
  // Null while the head of the view is read. From the first viewcolumn on, every clause belongs to
  // the current column, so filter or order must come before the columns.
  ViewColumn* lColumn = nullptr;
  bool lColumnHasReference = false;
  // Name and reference may come in either order, so a column can only be checked once it is
  // complete, which is when the next one starts or the text ends.
  const auto lCloseColumn = [&] {
    if (lColumn && (lColumn->fName.empty() || !lColumnHasReference))
      throw QueryError("A viewcolumn needs name(...) and reference(...)");
  };
  for (size_t i = 1; i < lClauses.size(); ++i) {
    const Clause& lClause = lClauses[i];
    if (SameText(lClause.fKeyword, "viewcolumn") && !lClause.fArgument) {
      lCloseColumn();
      // Adding a column may move the earlier ones, so the pointer is renewed here and the previous
      // column is checked before this step.
      lColumn = &lView.fColumns.emplace_back();
      lColumnHasReference = false;
      continue;
    }
    const std::string& lArgument = RequireArgument(lClause);
    if (lColumn) {
      if (SameText(lClause.fKeyword, "name")) {
        lColumn->fName = std::string(Trim(lArgument));
      } else if (SameText(lClause.fKeyword, "reference")) {
        lColumn->fReference = ParseReference(lArgument);
        lColumnHasReference = true;
      } else if (!SameText(lClause.fKeyword, "key")) {
        throw QueryError("Unexpected " + lClause.fKeyword + " in viewcolumn");
      }
    } else if (SameText(lClause.fKeyword, "name")) {
      lView.fName = std::string(Trim(lArgument));
    } else if (SameText(lClause.fKeyword, "class")) {
      lView.fClassName = std::string(Trim(lArgument));
    } else if (SameText(lClause.fKeyword, "filter")) {
      lView.fFilter = ParseOptionalFilter(lArgument);
    } else if (SameText(lClause.fKeyword, "order")) {
      lView.fOrder = ParseOrder(lArgument);
    } else if (lView.fFilter && (SameText(lClause.fKeyword, "and") || SameText(lClause.fKeyword, "or"))) {
      // The library's usage views close their filter before its last conditions; those continue the filter.
      lView.fFilter->fChain.push_back({SameText(lClause.fKeyword, "and") ? Junction::kAnd : Junction::kOr,
                                       std::make_unique<Condition>(ParseCondition(lArgument))});
    } else {
      throw QueryError("Unexpected " + lClause.fKeyword + " in view");
    }
  }
  // The last column has no successor to trigger its check. With no columns at all this does
  // nothing, and the test below reports that.
  lCloseColumn();
  if (lView.fClassName.empty()) throw QueryError("A view needs class(...)");
  if (lView.fColumns.empty()) throw QueryError("A view needs at least one viewcolumn");
  return lView;
}

}  // namespace promoe::sim
