/*
 * Evaluates parsed queries against the dataset. Run and Select both get their rows from Rows,
 * which pairs records with those of joined classes and keeps what Admits accepts; Admits combines
 * the comparisons decided by Holds, and Holds gets its left side from Resolve. Sub-views go
 * through Rows again, and their values are remembered under the address of their syntax node, so a
 * parsed query must stay alive and in place as long as the evaluator is used. Rows point into the
 * dataset, which therefore has to outlive them and the result of Select.
 */
#include "QueryEvaluator.h"

#include <algorithm>
#include <numeric>
#include <set>

#include "CaseFold.h"
#include "IsoMoment.h"
#include "QueryError.h"
#include "ValueCompare.h"

namespace promoe::sim {

namespace {

// Function arguments are searched too, so a class named only inside dbo.kfn_GetPriceValue(...) is
// joined as well. The set removes duplicates: two references to one class share the same joined
// record within a row.
void CollectJoins(const Reference& aReference, std::set<std::string>& aClasses) {
  if (const auto* lPath = std::get_if<PathRef>(&aReference.fForm); lPath && !lPath->fJoinedClass.empty())
    aClasses.insert(lPath->fJoinedClass);
  if (const auto* lFunction = std::get_if<FunctionRef>(&aReference.fForm)) {
    for (const Reference& lArgument : lFunction->fArguments) CollectJoins(lArgument, aClasses);
  }
}

// A sub-view's own references belong to the sub-view, not to the rows of the enclosing view.
void CollectJoins(const Condition& aCondition, std::set<std::string>& aClasses) {
  CollectJoins(aCondition.fFirst.fLeft, aClasses);
  for (const ChainLink& lLink : aCondition.fChain) CollectJoins(*lLink.fCondition, aClasses);
}

// Order keys and columns count as much as the filter. A column on a joined class multiplies the
// rows even if the filter never mentions that class.
std::vector<std::string> JoinsOf(const View& aView) {
  std::set<std::string> lClasses;
  if (aView.fFilter) CollectJoins(*aView.fFilter, lClasses);
  for (const OrderKey& lKey : aView.fOrder) CollectJoins(lKey.fReference, lClasses);
  for (const ViewColumn& lColumn : aView.fColumns) CollectJoins(lColumn.fReference, lClasses);
  return {lClasses.begin(), lClasses.end()};
}

std::vector<std::string> JoinsOf(const SubView& aSubView) {
  std::set<std::string> lClasses;
  if (aSubView.fFilter) CollectJoins(*aSubView.fFilter, lClasses);
  CollectJoins(aSubView.fReference, lClasses);
  return {lClasses.begin(), lClasses.end()};
}

// Only texts and integers can be ids; other values do not lead to a record.
bool IsRelation(const nlohmann::json& aValue) { return aValue.is_string() || aValue.is_number_integer(); }

// The path and text of a filter that only admits records where a plain path equals a quoted text (its first
// comparison, when everything after it is joined with and), so that an index can choose the candidates. Dates are
// compared as moments and bare values as numbers, which an index of texts cannot answer.
const PathRef* IndexablePath(const Condition* aFilter, std::string& aFoldedText) {
  // Every later condition must be joined with and, because an or could admit a record that fails
  // the first comparison and that the index would leave out. The null check on aFilter also covers
  // views without a filter.
  if (!aFilter || aFilter->fFirst.fOp != CompareOp::eq) return nullptr;
  for (const ChainLink& lLink : aFilter->fChain) {
    if (lLink.fJunction != Junction::kAnd) return nullptr;
  }
  const auto* lPath = std::get_if<PathRef>(&aFilter->fFirst.fLeft.fForm);
  // The parser stores exactly one value for eq, so front() is valid once the operator has been
  // checked above.
  const Literal& lLiteral = aFilter->fFirst.fValues.front();
  if (!lPath || !lPath->fJoinedClass.empty() || !lLiteral.fQuoted || LooksLikeIsoDate(lLiteral.fText)) return nullptr;
  aFoldedText = Fold(lLiteral.fText);
  return lPath;
}

}  // namespace

QueryEvaluator::QueryEvaluator(const Dataset& aData, std::string aNow) : fData(aData), fNow(std::move(aNow)) {}

const std::vector<Record>& QueryEvaluator::ClassRecords(std::string_view aClassName) const {
  // Rows calls this for joined classes too, so a misspelt joined class throws even if the base
  // class has no records.
  const auto* lRecords = fData.FindClass(aClassName);
  if (!lRecords) throw QueryError("Class not found: " + std::string(aClassName));
  return *lRecords;
}

std::vector<QueryEvaluator::Row> QueryEvaluator::Rows(std::string_view aClassName,
                                                      const std::vector<std::string>& aJoinedClasses,
                                                      const Condition* aFilter) {
  const std::vector<Record>& lRecords = ClassRecords(aClassName);
  std::vector<const std::vector<Record>*> lJoined;
  for (const std::string& lClass : aJoinedClasses) lJoined.push_back(&ClassRecords(lClass));
  std::vector<const Record*> lBases;
  std::string lText;
  // The index serves only rows without joins. Its candidates still go through the whole filter
  // below, so it may offer too many records but must not miss one. Select promises dataset order,
  // which needs the candidate positions in ascending order.
  if (const PathRef* lPath = aJoinedClasses.empty() ? IndexablePath(aFilter, lText) : nullptr) {
    for (const size_t i : fData.EqualCandidates(aClassName, lPath->fSegments, lText)) lBases.push_back(&lRecords[i]);
  } else {
    for (const Record& lRecord : lRecords) lBases.push_back(&lRecord);
  }
  std::vector<Row> lRows;
  // An empty joined class leaves nothing to pair with, and the loop below would otherwise read
  // element 0 of an empty vector.
  if (std::any_of(lJoined.begin(), lJoined.end(), [](const auto* aRecords) { return aRecords->empty(); })) return lRows;
  for (const Record* lBase : lBases) {
    const Record& lRecord = *lBase;
    // Every combination of one record per joined class, counted like an odometer.
    std::vector<size_t> lPick(lJoined.size(), 0);
    while (true) {
      Row lRow{&lRecord, {}};
      for (size_t j = 0; j < lJoined.size(); ++j)
        lRow.fJoined.emplace_back(aJoinedClasses[j], &(*lJoined[j])[lPick[j]]);
      if (!aFilter || Admits(*aFilter, lRow)) lRows.push_back(std::move(lRow));
      // Advances the first position and carries into the next when it wraps. With joined classes
      // of 2 and 3 records the picks run (0,0), (1,0), (0,1), (1,1), (0,2), (1,2); then both wrap,
      // j reaches 2 and the loop ends. Without joins j equals the size at once, after a single
      // row.
      size_t j = 0;
      while (j < lPick.size() && ++lPick[j] == lJoined[j]->size()) lPick[j++] = 0;
      if (j == lPick.size()) break;
    }
  }
  return lRows;
}

ViewRows QueryEvaluator::Run(const View& aView, size_t aStart, size_t aMax) {
  std::vector<Row> lRows = Rows(aView.fClassName, JoinsOf(aView), aView.fFilter.get());
  // Positions are sorted instead of rows, so lKeys and lRows keep matching indices throughout.
  std::vector<size_t> lOrder(lRows.size());
  std::iota(lOrder.begin(), lOrder.end(), 0);
  if (!aView.fOrder.empty()) {
    // Each key is resolved once per row, so the sort does not resolve references again at every
    // comparison.
    std::vector<std::vector<nlohmann::json>> lKeys;
    lKeys.reserve(lRows.size());
    for (const Row& lRow : lRows) {
      auto& lRowKeys = lKeys.emplace_back();
      for (const OrderKey& lKey : aView.fOrder) lRowKeys.push_back(Resolve(lKey.fReference, lRow));
    }
    // Stable, so rows that tie on every key keep the order in which Rows produced them.
    std::stable_sort(lOrder.begin(), lOrder.end(), [&](size_t aLeft, size_t aRight) {
      for (size_t k = 0; k < aView.fOrder.size(); ++k) {
        const int lSign = CompareForOrder(lKeys[aLeft][k], lKeys[aRight][k]);
        if (lSign != 0) return aView.fOrder[k].fDescending ? lSign > 0 : lSign < 0;
      }
      return false;
    });
  }
  ViewRows lResult;
  for (const ViewColumn& lColumn : aView.fColumns) lResult.fColumns.push_back(lColumn.fName);
  // Paging follows the sort: with five rows, aStart 2 and aMax 2 keep sorted positions 2 and 3. A
  // start past the end gives the column names and no values. Columns are resolved only for the
  // rows kept.
  for (size_t i = aStart; i < lOrder.size() && lResult.fValues.size() < aMax; ++i) {
    auto& lValues = lResult.fValues.emplace_back();
    for (const ViewColumn& lColumn : aView.fColumns) lValues.push_back(Resolve(lColumn.fReference, lRows[lOrder[i]]));
  }
  return lResult;
}

std::vector<const Record*> QueryEvaluator::Select(std::string_view aClassName, const Condition* aFilter) {
  std::vector<const Record*> lRecords;
  // No classes are joined here, so a filter reference to a joined class resolves to null.
  for (const Row& lRow : Rows(aClassName, {}, aFilter)) lRecords.push_back(lRow.fRecord);
  return lRecords;
}

bool QueryEvaluator::Admits(const Condition& aCondition, const Row& aRow) {
  bool lResult = Holds(aCondition.fFirst, aRow);
  for (const ChainLink& lLink : aCondition.fChain) {
    // A false result stays false under and, a true one stays true under or, so the link is skipped
    // without evaluating it. The loop goes on because a later link can still change the result: in
    // "A and(B) or(C)" with A false, B is skipped and C decides.
    if (lLink.fJunction == Junction::kAnd ? !lResult : lResult) continue;  // already decided
    lResult = Admits(*lLink.fCondition, aRow);
  }
  return lResult;
}

bool QueryEvaluator::Holds(const Comparison& aComparison, const Row& aRow) {
  const nlohmann::json lValue = Resolve(aComparison.fLeft, aRow);
  // nu and nn come before the null check because they are the tests that must give an answer for a
  // missing member.
  if (aComparison.fOp == CompareOp::nu) return IsEmptyValue(lValue);
  if (aComparison.fOp == CompareOp::nn) return !IsEmptyValue(lValue);
  // As in the platform's database, a comparison with an empty member is never true.
  if (lValue.is_null()) return false;
  // Null has already returned false, so ni is not the exact opposite of in: a missing member
  // satisfies neither.
  if (aComparison.fOp == CompareOp::in || aComparison.fOp == CompareOp::ni) {
    bool lFound = false;
    if (aComparison.fSubView) {
      // A value that has no key counts as not found, so in fails and ni holds.
      const auto lKey = MembershipKey(lValue);
      lFound = lKey && SubViewValues(*aComparison.fSubView).count(*lKey) > 0;
    } else {
      lFound = std::any_of(aComparison.fValues.begin(), aComparison.fValues.end(),
                           [&](const Literal& aLiteral) { return CompareWithLiteral(lValue, aLiteral) == 0; });
    }
    return aComparison.fOp == CompareOp::in ? lFound : !lFound;
  }
  const auto lSign = CompareWithLiteral(lValue, aComparison.fValues.front());
  // A value and literal that cannot be compared fail every remaining operator.
  if (!lSign) return false;
  switch (aComparison.fOp) {
    case CompareOp::eq:
      return *lSign == 0;
    case CompareOp::lt:
      return *lSign < 0;
    case CompareOp::le:
      return *lSign <= 0;
    case CompareOp::ge:
      return *lSign >= 0;
    default:
      return false;
  }
}

// Rows gets nothing from the enclosing row, so one set of values serves all outer rows and is
// computed on first use. The returned reference stays valid while other sub-views are added, since
// std::map does not move its elements.
const std::unordered_set<std::string>& QueryEvaluator::SubViewValues(const SubView& aSubView) {
  const auto lKnown = fSubViewValues.find(&aSubView);
  if (lKnown != fSubViewValues.end()) return lKnown->second;
  std::unordered_set<std::string> lValues;
  for (const Row& lRow : Rows(aSubView.fClassName, JoinsOf(aSubView), aSubView.fFilter.get())) {
    if (const auto lKey = MembershipKey(Resolve(aSubView.fReference, lRow))) lValues.insert(*lKey);
  }
  return fSubViewValues.emplace(&aSubView, std::move(lValues)).first->second;
}

nlohmann::json QueryEvaluator::Resolve(const Reference& aReference, const Row& aRow) {
  if (const auto* lLiteral = std::get_if<Literal>(&aReference.fForm)) {
    // A bare 1 becomes a number, while a bare date such as 2024-01-01 is not valid JSON and stays
    // text. A quoted '1' stays text too.
    if (!lLiteral->fQuoted) {
      if (const auto lNumber = nlohmann::json::parse(lLiteral->fText, nullptr, false); lNumber.is_number())
        return lNumber;
    }
    return lLiteral->fText;
  }
  if (const auto* lPath = std::get_if<PathRef>(&aReference.fForm)) {
    const Record* lRecord = aRow.fRecord;
    if (!lPath->fJoinedClass.empty()) {
      // Both names come folded from the parser, so a plain comparison is enough.
      const auto lJoined = std::find_if(aRow.fJoined.begin(), aRow.fJoined.end(),
                                        [&](const auto& aPair) { return aPair.first == lPath->fJoinedClass; });
      lRecord = lJoined == aRow.fJoined.end() ? nullptr : lJoined->second;
    }
    const nlohmann::json* lValue = lRecord ? fData.Follow(&lRecord->fFolded, lPath->fSegments) : nullptr;
    return lValue ? *lValue : nlohmann::json();
  }
  if (const auto* lCalendar = std::get_if<CalendarRef>(&aReference.fForm)) {
    const nlohmann::json* lMember = fData.Follow(&aRow.fRecord->fFolded, {lCalendar->fMember});
    // The member must hold the id of an existing record, and that record must be of the named
    // class; otherwise the reference is null.
    const Record* lTarget = lMember && IsRelation(*lMember) ? fData.FindById(ValueText(*lMember)) : nullptr;
    if (!lTarget || !SameText(lTarget->fClassName, lCalendar->fClassName)) return nullptr;
    const nlohmann::json* lValue = fData.Follow(&lTarget->fFolded, lCalendar->fSegments);
    return lValue ? *lValue : nlohmann::json();
  }
  return CallFunction(std::get<FunctionRef>(aReference.fForm), aRow);
}

// The parser folds function names, so the names compared here must be written in folded form.
// Names and argument counts are checked when a row is resolved, not when the query is parsed.
nlohmann::json QueryEvaluator::CallFunction(const FunctionRef& aFunction, const Row& aRow) {
  const auto lArity = [&](size_t aCount) {
    if (aFunction.fArguments.size() != aCount)
      throw QueryError("Function " + aFunction.fName + " takes " + std::to_string(aCount) + " arguments");
  };
  if (aFunction.fName == "getdate") {
    lArity(0);
    // Every call gives the moment passed to the constructor, so all rows of a request see the same
    // time.
    return fNow;
  }
  if (aFunction.fName == "decode") {
    lArity(1);
    const nlohmann::json lValue = Resolve(aFunction.fArguments[0], aRow);
    const auto* lPath = std::get_if<PathRef>(&aFunction.fArguments[0].fForm);
    // Decoding needs a member name, taken from the last segment of the path: decode(campaign.type)
    // looks up "type". Any other argument is returned as it is, and so is a value without a
    // decoded text.
    if (!lPath || lValue.is_null()) return lValue;
    const auto lText = fData.Decodes().Decode(lPath->fSegments.back(), ValueText(lValue));
    return lText ? nlohmann::json(*lText) : lValue;
  }
  if (aFunction.fName == "dbo.kfn_getpricevalue") {
    lArity(3);
    // The arguments are ids while the price list is keyed by code, so both records are fetched
    // first to get their codes. If either is not found, the price is null.
    const Record* lProduct = fData.FindById(ValueText(Resolve(aFunction.fArguments[0], aRow)));
    const auto lMoment = ParseIsoMoment(ValueText(Resolve(aFunction.fArguments[1], aRow)));
    const Record* lPriceGroup = fData.FindById(ValueText(Resolve(aFunction.fArguments[2], aRow)));
    if (!lProduct || !lPriceGroup) return nullptr;
    return fData.Prices().Find(ValueText(lProduct->fFolded.value("code", nlohmann::json())),
                               ValueText(lPriceGroup->fFolded.value("code", nlohmann::json())), lMoment);
  }
  throw QueryError("Unknown function: " + aFunction.fName);
}

}  // namespace promoe::sim
