#include "QueryEvaluator.h"

#include <gtest/gtest.h>

#include "QueryError.h"
#include "QueryParser.h"
#include "SmallDataset.h"
#include "ValueCompare.h"

namespace promoe::sim {
namespace {

// Rows as "v1,v2;v1,v2"; null as "~".
std::string Render(const ViewRows& aRows) {
  std::string lText;
  for (const auto& lRow : aRows.fValues) {
    if (!lText.empty()) lText += ";";
    // Null is tested before ValueText is called, so it gets its own mark. A row of stc-1, List and
    // null becomes "stc-1,List,~".
    for (size_t c = 0; c < lRow.size(); ++c) lText += (c ? "," : "") + (lRow[c].is_null() ? "~" : ValueText(lRow[c]));
  }
  return lText;
}

// Holds the dataset for a test and reduces parse, evaluate and render to one call.
class QueryEvaluatorTest : public ::testing::Test {
 protected:
  // The defaults start at the first row and set no practical limit, so a case that passes only a
  // view sees its full result. Errors from parsing and from evaluating both reach the caller.
  std::string Run(const std::string& aView, size_t aStart = 0, size_t aMax = SIZE_MAX) {
    // The evaluator is built on the dataset behind fData and lives only for this call, so the
    // dataset outlives it.
    QueryEvaluator lEvaluator(*fData, kSmallDatasetNow);
    return Render(lEvaluator.Run(ParseView(aView), aStart, aMax));
  }
  std::shared_ptr<const Dataset> fData = SmallDataset();
};

TEST_F(QueryEvaluatorTest, ViewsAnswerTheRowsTheLibraryExpects) {
  struct Case {
    const char* name;
    const char* view;
    const char* rows;
  };
  const Case kCases[] = {
      {"links of campaigns not yet ended, through a sub-view",
       "view name(vkPromoLink) class(kPromoLink) filter(field(campaign) in(view class(kPromoCampaign_DateRanges) "
       "reference(ParentId) filter(field(DateRange.EndDate) ge(2026-03-15T10:00:00.000Z))))\r\n"
       "viewcolumn name(promocampaign) reference(campaign.code)\r\n"
       "viewcolumn name(promodefinition) reference(definition.code)\r\n"
       "viewcolumn name(channel) reference(saleschannel.code)\r\n"
       "viewcolumn name(storecluster) reference(storecluster.code)",
       "C1,D1,POS,ALL;C3,D3,~,ALL"},
      {"names without regard to case", "view name(v) class(KPROMOLINK)\r\nviewcolumn name(c) reference(CAMPAIGN.Code)",
       "C1;C2;C3"},
      {"order descending",
       "view name(v) class(kPromoDefinition) order(field(priority) direction(desc))\r\n"
       "viewcolumn name(code) reference(code)",
       "D2;D3;D1"},
      {"order by a related member",
       "view name(v) class(kPromoLink) order(field(definition.priority) direction(asc))\r\n"
       "viewcolumn name(code) reference(definition.code)",
       "D1;D3;D2"},
      {"chain read from left to right",
       "view name(v) class(kPromoDefinition) filter(field(code) eq('D1') or(field(code) eq('D2')) and(field(priority) "
       "ge(20)))\r\n"
       "viewcolumn name(code) reference(code)",
       "D2"},
      {"nesting groups",
       "view name(v) class(kPromoDefinition) filter(field(code) eq('D1') or(field(code) eq('D2') and(field(priority) "
       "ge(20))))\r\n"
       "viewcolumn name(code) reference(code)",
       "D1;D2"},
      {"in a list, texts without regard to case",
       "view name(v) class(kPromoDefinition) filter(field(code) in('D1','d3'))\r\nviewcolumn name(code) "
       "reference(code)",
       "D1;D3"},
      {"ni a list",
       "view name(v) class(kPromoDefinition) filter(field(code) ni('D1', 'D3'))\r\nviewcolumn name(code) "
       "reference(code)",
       "D2"},
      {"lt and le on numbers",
       "view name(v) class(kPromoDefinition) filter(field(priority) lt(20) or(field(priority) le(10)))\r\n"
       "viewcolumn name(code) reference(code)",
       "D1"},
      {"le includes its bound",
       "view name(v) class(kPromoDefinition) filter(field(priority) le(20))\r\nviewcolumn name(code) reference(code)",
       "D1;D3"},
      {"nu holds for null",
       "view name(v) class(kLoyaltyCustomer) filter(field(level) nu(''))\r\nviewcolumn name(c) reference(code)",
       "0003"},
      {"nn", "view name(v) class(kLoyaltyCustomer) filter(field(level) nn(''))\r\nviewcolumn name(c) reference(code)",
       "0001;0002"},
      {"a comparison with an empty member is never true",
       "view name(v) class(kLoyaltyCustomer) filter(field(level) ni('gold'))\r\nviewcolumn name(c) reference(code)",
       "0002"},
      {"always-true filter",
       "view name(v) class(kProduct) filter(field(1) eq(1))\r\nviewcolumn name(c) reference(code)", "P1;p2"},
      {"a missing member reads as null", "view name(v) class(kStore)\r\nviewcolumn name(l) reference(Language.Code)",
       "it;~"},
      {"cluster row with decode",
       "view name(vkStore_Cluster) class(kStore_C) filter(field(code) eq('ALL'))\r\n"
       "viewcolumn name(id) reference(id)\r\nviewcolumn name(type) reference(decode(filtertype))\r\n"
       "viewcolumn name(filter) reference(filter)",
       "stc-1,List,~"},
      {"list cluster members",
       "view name(vkStore_Objs) class(kStore_C_ObjectList_L) filter(field(parentid) eq('stc-1'))\r\n"
       "viewcolumn name(Id) reference(childid)\r\nviewcolumn name(Code) reference(childid.Code)",
       "st-1,S1;st-2,S2"},
      {"filter cluster membership",
       "view name(vkClusterFilter) class(kLoyaltyCustomer) filter(field(code) eq('0001') "
       "and(field(level) eq('GOLD')))\r\nviewcolumn name(item) reference(code)",
       "0001"},
      {"price of a product in a joined price group",
       "view name(vwPrice) class(kProduct) filter(field(code) eq('P1') and(field(*kSalesPriceGroup.Code) "
       "eq('PG2')))\r\n"
       "viewcolumn name(code) reference(code) \r\nviewcolumn name(PriceGroup) reference(*kSalesPriceGroup.Code) "
       "key(true) \r\n"
       "viewcolumn name(price) reference(dbo.kfn_GetPriceValue(Id,GetDate(),*kSalesPriceGroup.Id))",
       "P1,PG2,1.25"},
      {"a product without a price in the group",
       "view name(vwPrice) class(kProduct) filter(field(code) eq('p2') and(field(*kSalesPriceGroup.Code) "
       "eq('PG1')))\r\n"
       "viewcolumn name(price) reference(dbo.kfn_GetPriceValue(Id,GetDate(),*kSalesPriceGroup.Id))",
       "~"},
      {"official price lists through calendar paths, lowest sequence first",
       "view  name(vStore_OfficialPrices) class(kStore_OfficialPrices) filter(field(ParentId.Code) eq('S1') "
       "and(field([Calendar][PriceCalendarType]@kPriceCalendar.ValidityPeriod.StartDate) nu('') "
       "or(field([Calendar][PriceCalendarType]@kPriceCalendar.ValidityPeriod.StartDate) le(2026-03-15T00:00:00.000Z))) "
       "and(field([Calendar][PriceCalendarType]@kPriceCalendar.ValidityPeriod.EndDate) nu('') "
       "or(field([Calendar][PriceCalendarType]@kPriceCalendar.ValidityPeriod.EndDate) ge(2026-03-15T00:00:00.000Z)))) "
       "order(field(Sequence) direction(asc))\r\nviewcolumn name(Sequence) reference(Sequence)\r\n"
       "viewcolumn name(PriceGroupCode) reference(PriceGroup.Code)\r\nviewcolumn name(StoreCode) "
       "reference(ParentId.Code)",
       "1,PG2,S1;2,PG1,S1"},
      {"usage view with more closing parentheses than opening ones and no blank before filter",
       "view  name(vPromoDefinitionUsage) class(kPromoDefinitionUsage)filter(field(1) eq(1) and( field(DateTime) "
       "ge(2026-01-01T00:00:00.000Z) and(field(DateTime) lt(2026-02-01T00:00:00.000Z)))) "
       "and(field(PromoDefinition.Code) eq('D1')))\r\nviewcolumn name(StoreCode) reference(Store.Code)\r\n"
       "viewcolumn name(DateTime) reference(DateTime)",
       "S1,2026-01-10T12:00:00"},
      {"usage view over two ranges, closed early twice",
       "view  name(vPromoDefinitionUsage) class(kPromoDefinitionUsage)filter(field(1) eq(1) and( field(DateTime) "
       "ge(2026-01-01T00:00:00.000Z) and(field(DateTime) lt(2026-01-11T00:00:00.000Z))) or(field(DateTime) "
       "ge(2026-02-01T00:00:00.000Z) and(field(DateTime) lt(2026-03-01T00:00:00.000Z))))) "
       "and(field(Store.Code) eq('S1')))\r\nviewcolumn name(i) reference(Id)",
       "u-1;u-2"},
      {"ids left out with ni",
       "view name(v) class(kPromoDefinitionUsage) filter(field(Id) ni('u-1','U-3'))\r\n"
       "viewcolumn name(i) reference(Id)",
       "u-2"},
      {"a number equals the quoted text of it",
       "view name(v) class(kStore_OfficialPrices) filter(field(Sequence) eq('1'))\r\n"
       "viewcolumn name(i) reference(id)",
       "op-2"},
      {"dates equal as moments whatever their form",
       "view name(v) class(kPromoCampaign_DateRanges) filter(field(DateRange.StartDate) eq('2026-01-01T00:00:00'))\r\n"
       "viewcolumn name(i) reference(id)",
       "dr-1"},
      {"equality through a relation",
       "view name(v) class(kStore_C_ObjectList_L) filter(field(childid.code) eq('s2') "
       "and(field(parentid) eq('STC-1')))\r\nviewcolumn name(i) reference(id)",
       "stl-2"},
      {"quoted text with a doubled quote matches nothing here",
       "view name(v) class(kProduct) filter(field(code) eq('P1'' or ''1''=''1'))\r\nviewcolumn name(c) reference(code)",
       ""},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Run(c.view), c.rows);
  }
}

TEST_F(QueryEvaluatorTest, StartAndMaxRecordPageTheOrderedRows) {
  const char* kView =
      "view name(v) class(kPromoDefinition) order(field(priority))\r\nviewcolumn name(c) reference(code)";
  EXPECT_EQ(Run(kView, 0, 1), "D1");
  EXPECT_EQ(Run(kView, 1, 5), "D3;D2");
  EXPECT_EQ(Run(kView, 3, 5), "");
}

TEST_F(QueryEvaluatorTest, UnknownClassOrFunctionIsAQueryError) {
  // The unknown name stands in turn as the view's class, a joined class in a column, a function
  // and the class of a sub-view.
  const char* kViews[] = {
      "view name(v) class(kNoSuchClass)\r\nviewcolumn name(c) reference(code)",
      "view name(v) class(kProduct)\r\nviewcolumn name(c) reference(*kNoSuchClass.code)",
      "view name(v) class(kProduct)\r\nviewcolumn name(c) reference(nosuchfunction(code))",
      "view name(v) class(kProduct) filter(field(id) in(view class(kNoSuchClass) reference(id)))\r\n"
      "viewcolumn name(c) reference(code)",
  };
  for (const char* lView : kViews) {
    SCOPED_TRACE(lView);
    // Run both parses and evaluates, so this does not tell which of the two steps threw.
    EXPECT_THROW(Run(lView), QueryError);
  }
}

// Select takes a class name and a parsed condition directly, with no view or columns around them,
// and returns records instead of rendered rows.
TEST_F(QueryEvaluatorTest, SelectFiltersRecordsForTheRestResources) {
  QueryEvaluator lEvaluator(*fData, kSmallDatasetNow);
  // Parsed from a bare condition, without the filter(...) wrapper. It is a named variable because
  // Select takes its address.
  const Condition lFilter = ParseCondition("field(ParentId.Code) eq('c3')");
  const auto lRecords = lEvaluator.Select("kPromoCampaign_DateRanges", &lFilter);
  // ASSERT stops the test here, so the next line never indexes an empty result.
  ASSERT_EQ(lRecords.size(), 1u);
  // The lower-case 'c3' is matched through the ParentId relation against the campaign's code. This
  // fData is the record's own member, not the fixture's dataset.
  EXPECT_EQ(lRecords[0]->fData["id"], "dr-3");
}

}  // namespace
}  // namespace promoe::sim
