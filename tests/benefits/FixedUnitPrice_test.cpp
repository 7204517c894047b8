/*
 * Checks the benefits that sell units at a set price, either the benefit's own amount or a price
 * list entry less a percentage, where the discount is the gap to the current price. Table rows
 * fill new scenarios, call Apply and compare discount, amount before discount and units used as
 * text. Price list rows also prepare the engine's cache directory and the answers of the fake
 * transport before Apply, since the price may come from either. The last test compares a real run
 * with a simulated one.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "BenefitTestSupport.h"

namespace promoe::test {
namespace {

constexpr auto kFixed = tkPromoBenefitType::FixedUnitPrice;
// This type and the next choose units by price and need an item count: with fNrItems 0 Apply
// returns false, while kFixed then covers the whole line.
constexpr auto kMost = tkPromoBenefitType::FixedUnitPriceOnMostExpensive;
constexpr auto kLess = tkPromoBenefitType::FixedUnitPriceOnLessExpensive;

// A specialPrice of "0" stands for no special price, so the line sells at unitPrice; otherwise the
// special price is the one a benefit has to beat.
struct LineSpec {
  const char* id;
  const char* quantity;
  const char* unitPrice;
  const char* specialPrice;
};

void AddLines(BenefitScenario& aScenario, const std::vector<LineSpec>& aLines) {
  for (const LineSpec& lLine : aLines)
    aScenario.Line(lLine.id, "X", lLine.quantity, lLine.unitPrice, lLine.specialPrice);
}

// Every discount as "line:amount/amount before discount", and every benefit use as "line:quantity".
std::string DiscountsWithBase(const kPromoDocument& aDocument) {
  // Stays empty when no line has a discount, which is what rows with a false result expect.
  std::string lText;
  for (const kPromoDocumentLine* lLine : aDocument.fLines)
    for (const auto& lDiscount : lLine->fDiscounts)
      lText += (lText.empty() ? "" : " ") + lLine->fId + ":" + lDiscount->fAmount.ToString() + "/" +
               lDiscount->fAmountBeforeDiscount.ToString();
  return lText;
}
// Lists the units that promotion P1 used as a benefit. BenefitUse gives zero for a line without an
// entry, and such lines are left out, so an empty text means that no unit was used.
std::string BenefitUses(const BenefitScenario& aScenario) {
  std::string lText;
  for (const kPromoDocumentLine* lLine : aScenario.fDocument.fLines)
    if (const Currency lUse = aScenario.BenefitUse(lLine->fId); lUse > Currency())
      lText += (lText.empty() ? "" : " ") + lLine->fId + ":" + lUse.ToString();
  return lText;
}

// The discount is the current price of the covered units less the fixed price: 2 x 8 - 2 x 5 = 6
// on an amount of 16. A fixed price above the current one never raises it: there is no discount,
// no use is recorded and Apply returns false.
TEST(FixedUnitPrice, SellsTheUnitsAtThePrice) {
  struct Case {
    const char* name;
    tkPromoBenefitType type;
    const char* price;
    // Units sold at the price, counted over the lines: with 3, both units of A and one of B are
    // covered, which gives 10 and 3.
    const char* nrItems;
    std::vector<LineSpec> lines;
    bool result;
    const char* discounts;  // "line:discount/amount before discount"
    const char* benefitUses;
  };
  const Case kCases[] = {
      {"two units at 5 of a line of 24", kFixed, "5", "2", {{"A", "3", "8", "0"}}, true, "A:6/16", "A:2"},
      {"special price already below", kFixed, "5", "2", {{"A", "3", "8", "4"}}, false, "", ""},
      {"no item limit", kFixed, "7", "0", {{"A", "2", "10", "0"}}, true, "A:6/20", "A:2"},
      {"items spread over two lines",
       kFixed,
       "5",
       "3",
       {{"A", "2", "10", "0"}, {"B", "2", "8", "0"}},
       true,
       "A:10/20 B:3/8",
       "A:2 B:1"},
      {"dearest unit at 12",
       kMost,
       "12",
       "1",
       {{"A", "1", "5", "0"}, {"B", "1", "20", "0"}, {"C", "1", "10", "0"}},
       true,
       "B:8/20",
       "B:1"},
      {"cheapest unit at 4",
       kLess,
       "4",
       "1",
       {{"A", "1", "5", "0"}, {"B", "1", "20", "0"}, {"C", "1", "10", "0"}},
       true,
       "A:1/5",
       "A:1"},
      {"dearest unit already cheaper", kMost, "25", "1", {{"A", "1", "20", "0"}}, false, "", ""},
      {"dearest without an item count", kMost, "12", "0", {{"A", "1", "20", "0"}}, false, "", ""},
      {"cheapest without an item count", kLess, "4", "0", {{"A", "1", "20", "0"}}, false, "", ""},
  };
  for (const Case& lCase : kCases) {
    SCOPED_TRACE(lCase.name);
    BenefitScenario s;
    AddLines(s, lCase.lines);
    s.fBenefit.fType = lCase.type;
    s.fBenefit.fAmount = Cur(lCase.price);
    s.fBenefit.fNrItems = Cur(lCase.nrItems);
    EXPECT_EQ(s.Apply(), lCase.result);
    EXPECT_EQ(DiscountsWithBase(s.fDocument), lCase.discounts);
    EXPECT_EQ(BenefitUses(s), lCase.benefitUses);
  }
}

// One of the three units belongs to P0, so two remain at 8. Both rows have 16 as amount before
// discount, even when one unit alone gets the new price: 16 - (5 + 8) = 3 against 16 - (5 + 5) =
// 6.
TEST(FixedUnitPrice, UnitsTakenByOtherPromotionsKeepTheirPrice) {
  struct Case {
    const char* name;
    const char* nrItems;
    const char* discounts;
  };
  const Case kCases[] = {
      // Two units remain at the special price 8: one sells at 5, one stays at 8.
      {"one item", "1", "A:3/16"},
      {"no item limit", "0", "A:6/16"},
  };
  for (const Case& lCase : kCases) {
    SCOPED_TRACE(lCase.name);
    BenefitScenario s;
    auto lOther = std::make_unique<kPromoDefinition>();
    lOther->fCode = "P0";
    lOther->fEnabled = true;
    // Registered under the code that the line's cumulative data uses below, so that the use
    // belongs to an enabled promotion the engine knows.
    s.fEngine.PromoDefinitionList()["P0"] = std::move(lOther);
    kPromoDocumentLine& lLine = s.Line("A", "X", "3", "10", "8");
    // One unit taken by P0, stored as settled use in fCumulativeData and not as the tentative use
    // that TriggerUse writes.
    lLine.fCumulativeData["P0"] = TCumulativeData{Cur("1"), Currency(), {1}};
    s.fBenefit.fType = kFixed;
    s.fBenefit.fAmount = Cur("5");
    s.fBenefit.fNrItems = Cur(lCase.nrItems);
    s.fBenefit.fTarget = tkPromoBenefitTarget::Triggers;
    s.fBenefit.fGroupByTriggerLinesProduct = true;
    s.fPromoCountByProduct = std::map<std::string, int32_t>{{"X", 1}};
    ASSERT_TRUE(s.Apply());
    EXPECT_EQ(DiscountsWithBase(s.fDocument), lCase.discounts);
  }
}

// The price applies to B, but the saving is written on the trigger lines A and C. Unlike the
// amount type, all three types here record the unit of B as used.
TEST(FixedUnitPrice, SplitOverTheTriggerLines) {
  struct Case {
    const char* name;
    tkPromoBenefitType type;
  };
  const Case kCases[] = {{"fixed price", kFixed}, {"dearest", kMost}, {"cheapest", kLess}};
  for (const Case& lCase : kCases) {
    SCOPED_TRACE(lCase.name);
    BenefitScenario s;
    TriggerUse(s.Line("A", "T", "2", "10"), "2");
    s.Line("B", "X", "1", "10");
    TriggerUse(s.Line("C", "T", "1", "10"), "1");
    s.fBenefit.fType = lCase.type;
    s.fBenefit.fAmount = Cur("6");
    s.fBenefit.fNrItems = Cur("1");
    s.fBenefit.fDiscountSplitType = tkDiscountSplitType::OnlyOnTriggerLines;
    s.fBenefitLineIds = {"B"};
    s.fLinesToApplyDiscountIds = std::vector<std::string>{"A", "C"};
    ASSERT_TRUE(s.Apply());
    // B sells at 6 instead of 10: 4 spread 20 : 10 with the ratio 0.1333.
    EXPECT_EQ(s.AllDiscounts(), "A:2.67 C:1.33");
    EXPECT_EQ(BenefitUses(s), "B:1");
    EXPECT_EQ(s.fManager->TotalDiscountAmount(), Cur("4"));
  }
}

// The discount without a limit would be 2 x (8 - 5) = 6 on an amount of 16.
TEST(FixedUnitPrice, UsageLimitsCapTheDiscount) {
  struct Case {
    const char* name;
    bool limitsAmountBeforeDiscount;  // else the discount amount
    // What is left of the limit before Apply. A remaining amount before discount also caps the
    // discount itself: 5 turns the 6 into 5, while the discount still reports 16 as its base.
    const char* remaining;
    const char* discounts;
    // A limit on the amount before discount is consumed by that amount, 20 - 16 = 4, and stops at
    // 0 when less than 16 was left.
    const char* remainingAfter;
  };
  const Case kCases[] = {
      {"discount amount", false, "2", "A:2/16", "0"},
      {"amount before discount", true, "20", "A:6/16", "4"},
      {"amount before discount below the discount", true, "5", "A:5/16", "0"},
  };
  for (const Case& lCase : kCases) {
    SCOPED_TRACE(lCase.name);
    BenefitScenario s;
    s.Line("A", "X", "3", "8");
    s.fBenefit.fType = kFixed;
    s.fBenefit.fAmount = Cur("5");
    s.fBenefit.fNrItems = Cur("2");
    // The conditionals below are lvalues, so the assignments go straight to the chosen field. Flag
    // and remaining amount have to be chosen by the same condition.
    tZR_PromoUsageLimit lLimit;
    (lCase.limitsAmountBeforeDiscount ? lLimit.fApplyLimitAmountBeforeDiscount : lLimit.fApplyLimitDiscountAmount) =
        true;
    (lCase.limitsAmountBeforeDiscount ? lLimit.fRemainingAmountBeforeDiscount : lLimit.fRemainingDiscountAmount) =
        Cur(lCase.remaining);
    s.fUsageLimit = lLimit;
    ASSERT_TRUE(s.Apply());
    EXPECT_EQ(DiscountsWithBase(s.fDocument), lCase.discounts);
    EXPECT_EQ(lCase.limitsAmountBeforeDiscount ? s.fUsageLimit->fRemainingAmountBeforeDiscount
                                               : s.fUsageLimit->fRemainingDiscountAmount,
              Cur(lCase.remainingAfter));
  }
}

// A view answer of the platform with one price row, or none.
HttpResponse PriceAnswer(const char* aPrice) {
  // A null aPrice gives an empty record list: a successful answer without a price, which is not
  // the same as a failed request.
  const std::string lRecords =
      aPrice ? std::string(R"([{"code":"X","PriceGroup":"PL1","Price":")") + aPrice + "\"}]" : std::string("[]");
  return FakeHttpTransport::Answer(200, R"({"success":true,"data":{"view":{"columns":[)"
                                        R"({"name":"code","vb_primitive":"string","vb_length":20},)"
                                        R"({"name":"PriceGroup","vb_primitive":"string","vb_length":20},)"
                                        R"({"name":"Price","vb_primitive":"string","vb_length":20}]},"records":)" +
                                            lRecords + "}}");
}

// The new price is the list price less the percentage, and the discount is the gap to what the
// line costs now. With 10 less 20 %, two units go from 20 to 16. A special price of 7 already
// beats the new 8, so nothing is applied.
TEST(ApplyPriceList, SellsAtTheListPriceLessThePercentage) {
  // Where the price comes from. OfficialList makes PL1 the store's own list, so the line's base
  // price serves and no request is sent. The others name PL0 in the store's file, which forces a
  // request that returns a price, no row or a failure.
  enum class Source { OfficialList, Platform, NoRow, PlatformDown };
  struct Case {
    const char* name;
    Source source;
    LineSpec line;
    bool rounding;
    bool result;
    const char* discount;  // "discount/amount before discount/specific price"
    // Failed requests count too, so the row with the platform down expects 1.
    size_t requests;
  };
  const Case kCases[] = {
      {"the store's official list, 10 less 20 % on 20",
       Source::OfficialList,
       {"A", "2", "10", "0"},
       false,
       true,
       "4/20/10",
       0},
      {"special price 7 below the new price 8", Source::OfficialList, {"A", "1", "10", "7"}, false, false, "", 0},
      {"price from the platform", Source::Platform, {"A", "1", "15", "0"}, false, true, "5/15/12.5", 1},
      {"no price in the list", Source::NoRow, {"A", "1", "15", "0"}, false, false, "", 1},
      {"platform down", Source::PlatformDown, {"A", "1", "15", "0"}, false, false, "", 1},
      // 9.99 less 10 % is 8.991, on the grid of 0.05: 9.00.
      {"new price on the grid", Source::OfficialList, {"A", "1", "9.99", "0"}, true, true, "0.99/9.99/9.99", 0},
  };
  for (const Case& lCase : kCases) {
    SCOPED_TRACE(lCase.name);
    BenefitScenario s;
    // The store and its price list file are put in place before BuildSolverItemList runs.
    s.fEngine.AddManagedStore("S1");
    // An ofstream does not create missing directories, so without this the file would silently not
    // be written.
    std::filesystem::create_directories(s.Directory("cache"));
    // The temporary stream closes at the end of the statement, so the text is on disk before the
    // engine goes on.
    std::ofstream(std::filesystem::path(s.Directory("cache")) / "kStore_OfficialPrices-S1.txt")
        << (lCase.source == Source::OfficialList ? "PL1" : "PL0");
    s.fEngine.BuildSolverItemList();
    // Rows with PlatformDown get no answer here, and the fake transport fails a request without
    // one.
    if (lCase.source == Source::Platform) s.fTransport->fAnswers = {PriceAnswer("12.5")};
    if (lCase.source == Source::NoRow) s.fTransport->fAnswers = {PriceAnswer(nullptr)};
    AddLines(s, {lCase.line});
    s.fBenefit.fType = tkPromoBenefitType::ApplyPriceList;
    s.fBenefit.fPriceGroup_Code = "PL1";
    s.fBenefit.fPercentage = lCase.rounding ? Cur("10") : Cur("20");
    // The rounding fields below are filled for every row; this flag alone decides whether they
    // count.
    s.fBenefit.fApplyRounding = lCase.rounding;
    s.fBenefit.fRoundingType = tkRoundingType::RoundNearest;
    s.fBenefit.fRoundingValue = Cur("0.05");
    s.fBenefit.fRoundingUseIntermediateValue = true;
    EXPECT_EQ(s.Apply(), lCase.result);
    EXPECT_EQ(s.fTransport->fRequests.size(), lCase.requests);
    const kPromoDocumentLine& lLine = s.fDocument.fLines[0];
    // Nothing more to look at without a discount, and the code below takes the first one.
    if (!lCase.result) {
      EXPECT_TRUE(lLine.fDiscounts.empty());
      continue;
    }
    ASSERT_EQ(lLine.fDiscounts.size(), 1u);
    const kPromoDocumentDiscount& d = *lLine.fDiscounts[0];
    EXPECT_EQ(
        d.fAmount.ToString() + "/" + d.fAmountBeforeDiscount.ToString() + "/" + d.fBasedOnSpecificPrice.ToString(),
        lCase.discount);
    // The percentage of the benefit is kept on the discount, while the price it was taken from
    // goes into the fBasedOnSpecific fields.
    EXPECT_EQ(d.fPercentage, s.fBenefit.fPercentage);
    EXPECT_EQ(d.fBasedOnSpecificPriceList, "PL1");
    EXPECT_EQ(d.fBasedOn, "UnitBasePrice");
    // No item count is set, so the whole quantity is used.
    EXPECT_EQ(s.BenefitUse("A"), lLine.fQuantity);
    if (lCase.source == Source::Platform) {
      // The request has to filter on both the product and the price group.
      const std::string& lView = s.fTransport->fRequests[0].fBody;
      EXPECT_NE(lView.find("field(code) eq('X')"), std::string::npos) << lView;
      EXPECT_NE(lView.find("field(*kSalesPriceGroup.Code) eq('PL1')"), std::string::npos) << lView;
    }
  }
}

TEST(FixedUnitPrice, SimulationChangesNothingOnTheDocument) {
  struct Case {
    const char* name;
    tkPromoBenefitType type;
    // The fixed price saves 15 - 5 = 10 on A and 8 - 5 = 3 on B, and the cheapest type starts with
    // B. The price list takes 20 % off 15 and 8, giving 3 and 1.6.
    const char* discounts;  // in the order they were computed
  };
  const Case kCases[] = {
      {"fixed price", kFixed, "A:10 B:3"},
      {"dearest", kMost, "A:10 B:3"},
      {"cheapest", kLess, "B:3 A:10"},
      {"price list", tkPromoBenefitType::ApplyPriceList, "A:3 B:1.6"},
  };
  for (const Case& lCase : kCases) {
    SCOPED_TRACE(lCase.name);
    BenefitScenario lReal;
    BenefitScenario lSimulated;
    for (BenefitScenario* s : {&lReal, &lSimulated}) {
      s->Line("A", "X", "1", "15");
      // A second product code, so the price list row needs a price for each of the two products.
      s->Line("B", "Y", "1", "8");
      s->fBenefit.fType = lCase.type;
      s->fBenefit.fAmount = Cur("5");
      s->fBenefit.fNrItems = Cur("2");
      s->fBenefit.fPriceGroup_Code = "PL1";
      s->fBenefit.fPercentage = Cur("20");
      // One answer for each product, in line order, at the price the line already has, so the
      // saving is just the percentage.
      s->fTransport->fAnswers = {PriceAnswer("15"), PriceAnswer("8")};
      tZR_PromoUsageLimit lLimit;
      lLimit.fApplyLimitDiscountAmount = true;
      // Far above the largest discount of 13, so the limit cuts nothing and a changed value means
      // it was consumed.
      lLimit.fRemainingDiscountAmount = Cur("100");
      s->fUsageLimit = lLimit;
    }
    ASSERT_TRUE(lReal.Apply());
    ASSERT_TRUE(lSimulated.Apply(true));
    EXPECT_EQ(lSimulated.SimulatedDiscounts(), lCase.discounts);
    EXPECT_EQ(lSimulated.fManager->TotalDiscountAmount(), lReal.fManager->TotalDiscountAmount());
    EXPECT_EQ(lSimulated.fManager->TotalAmountBeforeDiscount(), lReal.fManager->TotalAmountBeforeDiscount());
    EXPECT_EQ(lSimulated.fUsageLimit->fRemainingDiscountAmount, Cur("100"));
    // Guards the check above: the limit really is consumed when the run is not a simulation.
    EXPECT_NE(lReal.fUsageLimit->fRemainingDiscountAmount, Cur("100"));
    for (const kPromoDocumentLine* lLine : lSimulated.fDocument.fLines) {
      EXPECT_TRUE(lLine->fDiscounts.empty());
      EXPECT_EQ(lLine->fNetAmount, lLine->fId == "A" ? Cur("15") : Cur("8"));
      EXPECT_TRUE(lLine->fBenefitCumulativeData.empty());
    }
  }
}

}  // namespace
}  // namespace promoe::test
