#pragma once

#include <memory>
#include <string>
#include <variant>
#include <vector>

namespace promoe::sim {

// A value written in a query: 'text' (quoted, inner quotes undoubled), or bare (a number, an ISO date, 1).
struct Literal {
  std::string fText;
  bool fQuoted = false;
};

// "campaign.code": members of the row's record, following relations (ids) from one record to the next.
// "*kSalesPriceGroup.Code": the same on the record of the named class that the row is joined with.
// Segment names are kept folded.
struct PathRef {
  std::string fJoinedClass;  // empty for the row's own record
  std::vector<std::string> fSegments;
};

// "[Calendar][PriceCalendarType]@kPriceCalendar.ValidityPeriod.StartDate": the record that the member Calendar
// names, which must be of class kPriceCalendar, then the path on it. The second bracket names the kind of calendar;
// the dataset links each record to one calendar, so it selects nothing here.
struct CalendarRef {
  std::string fMember;
  std::string fClassName;
  std::vector<std::string> fSegments;
};

struct Reference;

// "decode(filtertype)", "GetDate()", "dbo.kfn_GetPriceValue(Id,GetDate(),*kSalesPriceGroup.Id)". Name folded.
struct FunctionRef {
  std::string fName;
  std::vector<Reference> fArguments;
};

struct Reference {
  std::variant<Literal, PathRef, CalendarRef, FunctionRef> fForm;
};

enum class CompareOp { eq, lt, le, ge, nu, nn, in, ni };

struct Condition;

// "view class(C) reference(R) filter(F)" inside in(...) or ni(...): the values of R over the records of C that F
// admits.
struct SubView {
  std::string fClassName;
  Reference fReference;
  std::unique_ptr<Condition> fFilter;  // none: every record
};

// "field(R) op(values)".
struct Comparison {
  Reference fLeft;
  CompareOp fOp = CompareOp::eq;
  std::vector<Literal> fValues;       // one for eq, lt, le, ge; the list of in and ni; ignored by nu and nn
  std::unique_ptr<SubView> fSubView;  // in and ni with a sub-view instead of a list
};

enum class Junction { kAnd, kOr };

struct ChainLink {
  Junction fJunction = Junction::kAnd;
  std::unique_ptr<Condition> fCondition;
};

// "C0 and(C1) or(C2) ...": combined from left to right, ((C0 and C1) or C2); nesting groups explicitly.
struct Condition {
  Comparison fFirst;
  std::vector<ChainLink> fChain;
};

struct OrderKey {
  Reference fReference;
  bool fDescending = false;
};

struct ViewColumn {
  std::string fName;  // as written: the records of the answer use it as member name
  Reference fReference;
};

struct View {
  std::string fName;
  std::string fClassName;
  std::unique_ptr<Condition> fFilter;  // none: every record
  std::vector<OrderKey> fOrder;
  std::vector<ViewColumn> fColumns;
};

}  // namespace promoe::sim
