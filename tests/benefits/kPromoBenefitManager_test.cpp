/*
 * Runs a benefit through the manager on small documents and checks what comes back: the return
 * value, the discounts on the lines, the manager's totals and the trace. Most tests fill a fresh
 * BenefitScenario with lines and a benefit, call Apply, then read the scenario's document and its
 * fManager. A real run writes discounts to the lines and draws down the usage limit, while a
 * simulated run leaves both alone and keeps its discounts in the manager. The last test calls
 * AddItemsToChoose directly, which records an open choice of items in the document instead of a
 * discount.
 */
#include "benefits/kPromoBenefitManager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "BenefitTestSupport.h"

namespace promoe::test {
namespace {

// Line A is both the first and the cheapest, so the plain percentage and the cheapest case give
// the same A:1. The calculator's name in the trace is what tells these two apart; the dearest case
// also shows in the discount, 10 % of B's 30.
TEST(kPromoBenefitManager, DispatchesOnTheBenefitTypeAndTracesTheResult) {
  struct Case {
    const char* name;
    tkPromoBenefitType type;
    std::vector<const char*> prices;  // lines A, B, C
    // What Apply must return: false when no line received a discount, as with three prices of 0.
    bool result;
    const char* discounts;
    const char* calculator;  // the calculator's first trace step
  };
  // One item at 10 %.
  const Case kCases[] = {
      {"percentage", tkPromoBenefitType::DiscountPercentage, {"10", "30", "20"}, true, "A:1", "DiscountPercentage"},
      {"dearest",
       tkPromoBenefitType::DiscountPercentageOnMostExpensive,
       {"10", "30", "20"},
       true,
       "B:3",
       "DiscountPercentageOnMostExpensive"},
      {"cheapest",
       tkPromoBenefitType::DiscountPercentageOnLessExpensive,
       {"10", "30", "20"},
       true,
       "A:1",
       "DiscountPercentageOnLessExpensive"},
      {"nothing to discount", tkPromoBenefitType::DiscountPercentage, {"0", "0", "0"}, false, "", "DiscountPercentage"},
  };
  for (const Case& lCase : kCases) {
    SCOPED_TRACE(lCase.name);
    BenefitScenario s;
    s.Line("A", "X", "1", lCase.prices[0]);
    s.Line("B", "X", "1", lCase.prices[1]);
    s.Line("C", "X", "1", lCase.prices[2]);
    s.fBenefit.fType = lCase.type;
    s.fBenefit.fPercentage = Cur("10");
    // One item keeps the plain percentage to a single unit. With 0 there would be no item limit
    // and all three lines would be discounted.
    s.fBenefit.fNrItems = Cur("1");
    EXPECT_EQ(s.Apply(), lCase.result);
    EXPECT_EQ(s.AllDiscounts(), lCase.discounts);
    const auto lTrace = s.Trace();
    EXPECT_TRUE(Contains(lTrace, BenefitScenario::Step(lCase.calculator)));
    // The result is traced as 1 or 0, not as true or false.
    EXPECT_TRUE(Contains(
        lTrace, BenefitScenario::Step(std::string("|-> ApplyBenefit Result [") + (lCase.result ? "1" : "0") + "]")));
  }
}

// The first run leaves a total of 1 and the second finds nothing to discount. Totals carried over
// between calls would therefore still read 1 at the end.
TEST(kPromoBenefitManager, EachCallStartsFromZeroTotals) {
  BenefitScenario s;
  s.Line("A", "X", "1", "10");
  s.fBenefit.fPercentage = Cur("10");
  ASSERT_TRUE(s.Apply());
  ASSERT_EQ(s.fManager->TotalDiscountAmount(), Cur("1"));
  // The same manager again, on lines with nothing left to discount.
  s.fDocument.fLines[0].fNetAmount = Currency();
  // The second argument keeps the manager of the first run. With a new manager the zero totals
  // below would prove nothing.
  EXPECT_FALSE(s.Apply(false, true));
  EXPECT_EQ(s.fManager->TotalDiscountAmount(), Currency());
  EXPECT_EQ(s.fManager->TotalAmountBeforeDiscount(), Currency());
  EXPECT_FALSE(s.fManager->BenefitWithDiscount());
}

// Compares a line sold at its base price with one sold at a special price that already carries
// discounts. The new record must continue the line's ids and start from what the earlier discounts
// left.
TEST(kPromoBenefitManager, WritesTheDiscountRecordOnTheLine) {
  BenefitScenario s;
  s.fDefinition.fUsageLimitRule_Code = "R1";
  s.fDefinition.fCouponTypeUsedToLimitPromo = "CT1";
  s.fTriggerCouponBarcode = "BC1";
  s.fBenefit.fDiscountReasonCode_Code = "RC1";
  s.fBenefit.fReceiptDescription = "Ten off";
  s.fBenefit.fTranslatable["it"]["receiptdescription"] = "Dieci in meno";
  s.fDocument.fLanguage = "IT";
  s.fBenefit.fPercentage = Cur("10");
  // This reference is read again after line B has been added, so the document's lines must keep
  // their address while the list grows.
  kPromoDocumentLine& lBase = s.Line("A", "X", "1", "10");
  // Two discounts from the host already on the special-price line.
  kPromoDocumentLine& lSpecial = s.Line("B", "X", "1", "30", "20");
  // The host's discounts take ids 1 and 2, so the manager's own discount on this line must get id
  // 3.
  for (const char* lId : {"1", "2"}) {
    auto lHost = std::make_unique<kPromoDocumentDiscount>();
    lHost->fId = lId;
    lHost->fSource = "HOST";
    lHost->fAmount = Cur("1");
    lSpecial.fDiscounts.push_back(std::move(lHost));
  }
  // The discounts were pushed straight into the list, so the net amount has to be recalculated
  // before Apply: 20 - 1 - 1 = 18. The 10 % is then 1.8 and leaves 16.2.
  lSpecial.CalcNetAmount();  // 18
  ASSERT_TRUE(s.Apply());

  struct Case {
    const kPromoDocumentLine* line;
    const char* id;
    const char* amount;
    const char* amountBeforeDiscount;
    // Names the unit price the line was sold at: the special price when it has one, otherwise the
    // base price.
    const char* basedOn;
    const char* netAmount;
  };
  const Case kCases[] = {
      {&lBase, "1", "1", "10", "UnitBasePrice", "9"},
      {&lSpecial, "3", "1.8", "18", "UnitSpecialPrice", "16.2"},
  };
  for (const Case& lCase : kCases) {
    SCOPED_TRACE(lCase.line->fId);
    // The manager appends its discount, so the last entry is the new one even behind the host's
    // two.
    const kPromoDocumentDiscount& d = *lCase.line->fDiscounts.back();
    EXPECT_EQ(d.fId, lCase.id);
    // Empty because the line itself holds the record. Simulated records sit outside the lines and
    // carry the line id here.
    EXPECT_EQ(d.fRefLineId, "");
    EXPECT_EQ(d.fCampaign, "SC1");
    EXPECT_EQ(d.fPromoDefinition, "P1");
    EXPECT_EQ(d.fSalesPromo, "SP1");
    EXPECT_EQ(d.fGroup, "");
    EXPECT_EQ(d.fReasonCode, "RC1");
    // The document says IT and the translation is stored under it, so the language is matched
    // without regard to case.
    EXPECT_EQ(d.fDescription, "Dieci in meno");
    EXPECT_EQ(d.fPercentage, Cur("10"));
    EXPECT_EQ(d.fAmount, Cur(lCase.amount));
    // For the special-price line this is 18, the net amount after the host's discounts, not the
    // price of 20.
    EXPECT_EQ(d.fAmountBeforeDiscount, Cur(lCase.amountBeforeDiscount));
    EXPECT_EQ(d.fSource, "PE");
    EXPECT_EQ(d.fBasedOn, lCase.basedOn);
    EXPECT_EQ(d.fBasedOnSpecificPriceList, "");
    EXPECT_EQ(d.fBasedOnSpecificPrice, Currency());
    EXPECT_EQ(d.fUsageLimitRule, "R1");
    EXPECT_EQ(d.fUsageLimitRuleCouponType, "CT1");
    EXPECT_EQ(d.fUsageLimitRuleCouponBarCode, "BC1");
    EXPECT_EQ(lCase.line->fNetAmount, Cur(lCase.netAmount));
  }
}

TEST(kPromoBenefitManager, DescriptionFallsBackToTheUntranslatedText) {
  struct Case {
    const char* name;
    const char* language;
    const char* description;
  };
  const Case kCases[] = {
      {"translated", "fr", "Dix"},
      {"language without the field", "de", "Ten off"},
      {"unknown language", "es", "Ten off"},
  };
  for (const Case& lCase : kCases) {
    SCOPED_TRACE(lCase.name);
    BenefitScenario s;
    s.fBenefit.fReceiptDescription = "Ten off";
    s.fBenefit.fTranslatable["fr"]["receiptdescription"] = "Dix";
    // Indexing alone creates an entry for de with no texts in it. That differs from es, which has
    // no entry at all, and both must fall back.
    s.fBenefit.fTranslatable["de"];
    s.fDocument.fLanguage = lCase.language;
    s.fBenefit.fPercentage = Cur("10");
    s.Line("A", "X", "1", "10");
    ASSERT_TRUE(s.Apply());
    EXPECT_EQ(s.fDocument.fLines[0].fDiscounts.at(0)->fDescription, lCase.description);
  }
}

// Simulation runs the same computation: the same totals and amounts, collected in the manager, and
// the document, its lines and the usage limit exactly as before.
TEST(kPromoBenefitManager, SimulationChangesNothingOnTheDocument) {
  // The lines are worth 30, 15 and 7.5. Zero items means no limit, so each line gives 10 %; two
  // items take two of A's three units, hence A:2. Dearest goes by unit price: B at 15 wins over A
  // at 10, although A's amount is larger.
  struct Case {
    const char* name;
    tkPromoBenefitType type;
    const char* nrItems;
    bool grouping;
    const char* discounts;
  };
  const Case kCases[] = {
      {"percentage", tkPromoBenefitType::DiscountPercentage, "0", false, "A:3 B:1.5 C:0.75"},
      {"percentage, two items", tkPromoBenefitType::DiscountPercentage, "2", false, "A:2"},
      {"dearest", tkPromoBenefitType::DiscountPercentageOnMostExpensive, "1", false, "B:1.5"},
      {"cheapest", tkPromoBenefitType::DiscountPercentageOnLessExpensive, "1", false, "C:0.75"},
      {"cheapest grouped", tkPromoBenefitType::DiscountPercentageOnLessExpensive, "1", true, "C:0.75"},
  };
  for (const Case& lCase : kCases) {
    SCOPED_TRACE(lCase.name);
    BenefitScenario lReal;
    BenefitScenario lSimulated;
    // Both scenarios get identical input, so any difference afterwards comes from the simulation
    // flag.
    for (BenefitScenario* s : {&lReal, &lSimulated}) {
      s->Line("A", "X", "3", "10");
      s->Line("B", "Y", "1", "15");
      s->Line("C", "Z", "1", "7.5");
      s->fBenefit.fType = lCase.type;
      s->fBenefit.fPercentage = Cur("10");
      s->fBenefit.fNrItems = Cur(lCase.nrItems);
      s->fBenefit.fApplyBestProductsGroupingForCustomer = lCase.grouping;
      s->fGroupBy = Cur("5");
      // Both limits of 100 lie well above the largest case (5.25 discount on 52.5), so they cut
      // nothing off, yet a real run must still draw them down.
      tZR_PromoUsageLimit lLimit;
      lLimit.fApplyLimitDiscountAmount = true;
      lLimit.fRemainingDiscountAmount = Cur("100");
      lLimit.fApplyLimitAmountBeforeDiscount = true;
      lLimit.fRemainingAmountBeforeDiscount = Cur("100");
      s->fUsageLimit = lLimit;
    }
    ASSERT_TRUE(lReal.Apply());
    ASSERT_TRUE(lSimulated.Apply(true));
    EXPECT_EQ(lReal.AllDiscounts(), lCase.discounts);
    EXPECT_EQ(lSimulated.SimulatedDiscounts(), lCase.discounts);
    EXPECT_EQ(lSimulated.fManager->TotalDiscountAmount(), lReal.fManager->TotalDiscountAmount());
    EXPECT_EQ(lSimulated.fManager->TotalAmountBeforeDiscount(), lReal.fManager->TotalAmountBeforeDiscount());
    EXPECT_TRUE(lSimulated.fManager->BenefitWithDiscount());
    // Shows that the limit really is consumed by this benefit; otherwise the unchanged values of
    // the simulation would mean nothing.
    EXPECT_NE(lReal.fUsageLimit->fRemainingDiscountAmount, Cur("100"));
    EXPECT_EQ(lSimulated.fUsageLimit->fRemainingDiscountAmount, Cur("100"));
    EXPECT_EQ(lSimulated.fUsageLimit->fRemainingAmountBeforeDiscount, Cur("100"));
    const char* kNetAmounts[] = {"30", "15", "7.5"};
    for (size_t i = 0; i < 3; ++i) {
      const kPromoDocumentLine& lLine = lSimulated.fDocument.fLines[i];
      EXPECT_TRUE(lLine.fDiscounts.empty());
      EXPECT_EQ(lLine.fNetAmount, Cur(kNetAmounts[i]));
      // Benefit use is recorded on the line in a real run. Left behind by a simulation, it would
      // count units as taken that were not.
      EXPECT_TRUE(lLine.fBenefitCumulativeData.empty());
    }
    EXPECT_TRUE(Contains(lSimulated.Trace(), BenefitScenario::Step("   |-> Is a Simulation DO NOT AddDiscount")));
  }
}

// Simulated records differ from written ones in several fields: they name their line, are numbered
// across the whole run, keep the untranslated description and leave the amount before discount at
// zero.
TEST(kPromoBenefitManager, SimulatedDiscountRecords) {
  BenefitScenario s;
  s.fBenefit.fReceiptDescription = "Ten off";
  s.fBenefit.fTranslatable["it"]["receiptdescription"] = "Dieci in meno";
  s.fDocument.fLanguage = "it";
  s.fBenefit.fDiscountReasonCode_Code = "RC1";
  s.fBenefit.fPercentage = Cur("10");
  s.fTriggerCouponBarcode = "BC1";
  s.Line("A", "X", "1", "10");
  s.Line("B", "X", "1", "30", "20");
  ASSERT_TRUE(s.Apply(true));
  // The list belongs to the scenario's manager, so another Apply must not come between this line
  // and the checks.
  const auto& lDiscounts = s.fManager->SimulationDiscounts();
  ASSERT_EQ(lDiscounts.size(), 2u);
  struct Case {
    const char* id;
    const char* refLineId;
    const char* amount;
    const char* basedOn;
  };
  // Ids run on over the lines, so B's first discount is number 2. Its amount is 10 % of the
  // special price 20, not of the base price 30.
  const Case kCases[] = {{"1", "A", "1", "UnitBasePrice"}, {"2", "B", "2", "UnitSpecialPrice"}};
  for (size_t i = 0; i < 2; ++i) {
    SCOPED_TRACE(kCases[i].id);
    const kPromoDocumentDiscount& d = *lDiscounts[i];
    EXPECT_EQ(d.fId, kCases[i].id);
    EXPECT_EQ(d.fRefLineId, kCases[i].refLineId);
    EXPECT_EQ(d.fAmount, Cur(kCases[i].amount));
    EXPECT_EQ(d.fBasedOn, kCases[i].basedOn);
    EXPECT_EQ(d.fDescription, "Ten off");  // never translated
    EXPECT_EQ(d.fAmountBeforeDiscount, Currency());
    EXPECT_EQ(d.fPercentage, Cur("10"));
    EXPECT_EQ(d.fCampaign, "SC1");
    EXPECT_EQ(d.fPromoDefinition, "P1");
    EXPECT_EQ(d.fSalesPromo, "SP1");
    EXPECT_EQ(d.fReasonCode, "RC1");
    EXPECT_EQ(d.fSource, "PE");
    EXPECT_EQ(d.fUsageLimitRuleCouponBarCode, "BC1");
  }
}

// The number of items to choose is the benefit's number times the promo count: 2 x 3 = 6, while 0
// stays 0. DiscountAmount fills none of the three value fields, although the benefit has both a
// percentage and an amount.
TEST(kPromoBenefitManager, AddItemsToChooseRecordsAFreeChoice) {
  struct Case {
    tkPromoBenefitType type;
    const char* nrItems;
    int32_t promoCount;
    const char* expectedNrItems;
    const char* percentage;
    const char* price;
    const char* amount;
  };
  // The benefit's percentage is 15 and its amount 4; each lands only in the field its type uses.
  const Case kCases[] = {
      {tkPromoBenefitType::DiscountPercentage, "2", 3, "6", "15", "0", "0"},
      {tkPromoBenefitType::DiscountPercentageOnLessExpensive, "0", 3, "0", "15", "0", "0"},
      {tkPromoBenefitType::DiscountPercentageOnMostExpensive, "1", 1, "1", "15", "0", "0"},
      {tkPromoBenefitType::FixedUnitPrice, "1", 2, "2", "0", "4", "0"},
      {tkPromoBenefitType::FixedUnitPriceOnLessExpensive, "1", 1, "1", "0", "4", "0"},
      {tkPromoBenefitType::FixedUnitPriceOnMostExpensive, "1", 1, "1", "0", "4", "0"},
      {tkPromoBenefitType::DiscountAmountOnLessExpensive, "1", 1, "1", "0", "0", "4"},
      {tkPromoBenefitType::DiscountAmountOnMostExpensive, "1", 1, "1", "0", "0", "4"},
      {tkPromoBenefitType::DiscountAmountOnEachLine, "1", 1, "1", "0", "0", "4"},
      {tkPromoBenefitType::DiscountAmount, "1", 1, "1", "0", "0", "0"},
  };
  for (const Case& lCase : kCases) {
    SCOPED_TRACE(std::string(EnumName(lCase.type)));
    BenefitScenario s;
    s.fBenefit.fType = lCase.type;
    s.fBenefit.fNrItems = Cur(lCase.nrItems);
    s.fBenefit.fPercentage = Cur("15");
    s.fBenefit.fAmount = Cur("4");
    s.fBenefit.fDiscountReasonCode_Code = "RC1";
    s.fBenefit.fReceiptDescription = "Pick one";
    // A choice already in the document makes the new one second, which shows that it is appended
    // and gets id 2.
    s.fDocument.fItemChoices.push_back(std::make_unique<kPromoDocumentItemToChoose>());
    kPromoBenefitManager lManager(s.fEngine);
    lManager.AddItemsToChoose(s.fItem, s.fBenefit, lCase.promoCount, s.fDocument, {"X", "Y"});
    ASSERT_EQ(s.fDocument.fItemChoices.size(), 2u);
    const kPromoDocumentItemToChoose& c = *s.fDocument.fItemChoices[1];
    EXPECT_EQ(c.fId, "2");
    // The type is stored as the enum's name in text form.
    EXPECT_EQ(c.fType, EnumName(lCase.type));
    EXPECT_EQ(c.fCampaign, "SC1");
    EXPECT_EQ(c.fPromoDefinition, "P1");
    EXPECT_EQ(c.fSalesPromo, "SP1");
    EXPECT_EQ(c.fReasonCode, "RC1");
    EXPECT_EQ(c.fDescription, "Pick one");
    EXPECT_EQ(c.fNrItems, Cur(lCase.expectedNrItems));
    EXPECT_EQ(c.fPercentage, Cur(lCase.percentage));
    EXPECT_EQ(c.fPrice, Cur(lCase.price));
    EXPECT_EQ(c.fAmount, Cur(lCase.amount));
    // The parentheses around the vector are needed: the preprocessor would otherwise split the
    // macro's arguments at the comma inside the braces.
    EXPECT_EQ(c.fItems, (std::vector<std::string>{"X", "Y"}));
  }
}

}  // namespace
}  // namespace promoe::test
