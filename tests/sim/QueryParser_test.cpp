#include "QueryParser.h"

#include <gtest/gtest.h>

#include "QueryError.h"

namespace promoe::sim {
namespace {

TEST(QueryParser, ReadsTheReferenceForms) {
  const Reference lPath = ParseReference(" Campaign.Code ");
  ASSERT_TRUE(std::holds_alternative<PathRef>(lPath.fForm));
  EXPECT_EQ(std::get<PathRef>(lPath.fForm).fSegments, (std::vector<std::string>{"campaign", "code"}));

  const Reference lJoined = ParseReference("*kSalesPriceGroup.Code");
  ASSERT_TRUE(std::holds_alternative<PathRef>(lJoined.fForm));
  EXPECT_EQ(std::get<PathRef>(lJoined.fForm).fJoinedClass, "ksalespricegroup");

  const Reference lCalendar = ParseReference("[Calendar][PriceCalendarType]@kPriceCalendar.ValidityPeriod.StartDate");
  ASSERT_TRUE(std::holds_alternative<CalendarRef>(lCalendar.fForm));
  EXPECT_EQ(std::get<CalendarRef>(lCalendar.fForm).fMember, "calendar");
  EXPECT_EQ(std::get<CalendarRef>(lCalendar.fForm).fClassName, "kpricecalendar");
  EXPECT_EQ(std::get<CalendarRef>(lCalendar.fForm).fSegments,
            (std::vector<std::string>{"validityperiod", "startdate"}));

  const Reference lFunction = ParseReference("dbo.kfn_GetPriceValue(Id,GetDate(),*kSalesPriceGroup.Id)");
  ASSERT_TRUE(std::holds_alternative<FunctionRef>(lFunction.fForm));
  EXPECT_EQ(std::get<FunctionRef>(lFunction.fForm).fName, "dbo.kfn_getpricevalue");
  EXPECT_EQ(std::get<FunctionRef>(lFunction.fForm).fArguments.size(), 3u);

  EXPECT_TRUE(std::holds_alternative<Literal>(ParseReference("1").fForm));
}

TEST(QueryParser, ReadsQuotedTextsWithDoubledQuotesAndParentheses) {
  // The first text holds a doubled quote and parentheses, the second a comma; inside quotes none
  // of them may end the value or split the list.
  const Condition lCondition = ParseCondition("field(code) in('it''s (new)', 'b,c')");
  ASSERT_EQ(lCondition.fFirst.fValues.size(), 2u);
  EXPECT_EQ(lCondition.fFirst.fValues[0].fText, "it's (new)");
  EXPECT_TRUE(lCondition.fFirst.fValues[0].fQuoted);
  EXPECT_EQ(lCondition.fFirst.fValues[1].fText, "b,c");
}

TEST(QueryParser, ReadsAViewWithColumnsKeysAndOrder) {
  const View lView = ParseView(
      "view name(vwPrice) class(kProduct) filter(field(code) eq('P1')) order(field(code) direction(desc))\r\n"
      "viewcolumn name(code) reference(code) \r\nviewcolumn name(PriceGroup) reference(*kSalesPriceGroup.Code) "
      "key(true) ");
  EXPECT_EQ(lView.fName, "vwPrice");
  EXPECT_EQ(lView.fClassName, "kProduct");
  ASSERT_TRUE(lView.fFilter);
  ASSERT_EQ(lView.fOrder.size(), 1u);
  EXPECT_TRUE(lView.fOrder[0].fDescending);
  ASSERT_EQ(lView.fColumns.size(), 2u);
  EXPECT_EQ(lView.fColumns[1].fName, "PriceGroup");
}

TEST(QueryParser, RefusesMalformedTexts) {
  // Entries include a missing class, column or reference, an unknown operator, connector or
  // clause, and an unclosed quote or parenthesis. A missing closing parenthesis is refused,
  // although the evaluator's cases accept surplus ones.
  const char* kViews[] = {
      "",
      "name(v) class(kX)\r\nviewcolumn name(a) reference(a)",
      "view name(v)\r\nviewcolumn name(a) reference(a)",
      "view name(v) class(kX)",
      "view name(v) class(kX)\r\nviewcolumn name(a)",
      "view name(v) class(kX) filter(field(a) zz('1'))\r\nviewcolumn name(a) reference(a)",
      "view name(v) class(kX) filter(field(a) eq('1')\r\nviewcolumn name(a) reference(a)",
      "view name(v) class(kX) filter(field(a) eq('1))\r\nviewcolumn name(a) reference(a)",
      "view name(v) class(kX) filter(field(a) eq('1') xor(field(b) eq(2)))\r\nviewcolumn name(a) reference(a)",
      "view name(v) class(kX) filter(field(a) in(view reference(b)))\r\nviewcolumn name(a) reference(a)",
      "view name(v) class(kX) bogus(1)\r\nviewcolumn name(a) reference(a)",
      "view name(v) class(kX)\r\nviewcolumn name(a) reference(a b)",
  };
  for (const char* lView : kViews) {
    SCOPED_TRACE(lView);
    EXPECT_THROW(ParseView(lView), QueryError);
  }
}

}  // namespace
}  // namespace promoe::sim
