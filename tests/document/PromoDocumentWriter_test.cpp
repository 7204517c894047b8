/*
 * Tests that save a promotion document and compare the resulting XML, whole or in part, with the
 * text expected. Five tests build the document by hand on top of a small base one; the other two
 * load it from XML first, so reader and writer are checked together. The options passed to a save
 * come from the fixture's trace capture, so a test can also check the messages logged on the way.
 * With row splitting on, a save joins the units of a split line again, but only in the output.
 * Several tests therefore look at the document once more afterwards to see that it kept its
 * separate lines and discounts.
 */
#include "document/PromoDocumentWriter.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "DocumentFiles.h"
#include "DocumentTestSupport.h"
#include "document/PromoDocumentReader.h"

namespace promoe {
namespace {

using test::TraceCapture;

// The id, line reference, description and percentage stay unset, so a test that needs them fills
// them in afterwards. Both amount texts must be valid numbers, because the parse result is
// dereferenced without a check.
kPromoDocumentDiscount MakeDiscount(const std::string& aPromoDefinition, const char* aAmount,
                                    const char* aAmountBeforeDiscount) {
  kPromoDocumentDiscount lDiscount;
  lDiscount.fCampaign = "CA";
  lDiscount.fSalesPromo = "SP";
  lDiscount.fPromoDefinition = aPromoDefinition;
  lDiscount.fReasonCode = "R1";
  lDiscount.fSource = "PE";
  lDiscount.fAmount = *Currency::Parse(aAmount);
  lDiscount.fAmountBeforeDiscount = *Currency::Parse(aAmountBeforeDiscount);
  return lDiscount;
}

// The document takes ownership of the line, and the returned reference lets the caller go on
// filling it in. The code is built from the reference id when there is one, so the units "A1|1"
// and "A1|2" with reference "A1" both get "P-A1", as units of one input line should.
kPromoDocumentLine& AddLine(kPromoDocument& aDocument, const std::string& aId, const std::string& aRefId,
                            const char* aQuantity, const char* aNetAmount) {
  auto lLine = std::make_unique<kPromoDocumentLine>();
  lLine->fId = aId;
  lLine->fRefId = aRefId;
  lLine->SetType("product");
  lLine->fCode = "P-" + (aRefId.empty() ? aId : aRefId);
  lLine->fQuantity = *Currency::Parse(aQuantity);
  lLine->fUnitBasePrice = *Currency::Parse("3");
  lLine->fNetAmount = *Currency::Parse(aNetAmount);
  return aDocument.fLines.Add(std::move(lLine));
}

// The id T1 is also what the expected trace messages show in their "[T1]" prefix, so changing it
// here breaks those comparisons.
std::unique_ptr<kPromoDocument> EmptyDocument() {
  auto lDocument = std::make_unique<kPromoDocument>();
  lDocument->fId = "T1";
  lDocument->fDateTime = DateTime::Encode({2026, 3, 14, 10, 30, 0, 0});
  // Single digits and a three-digit millisecond part make the zero padding visible: this moment
  // must come out as 2026-03-15T08:05:09.120.
  lDocument->fDeliveryDateTime = DateTime::Encode({2026, 3, 15, 8, 5, 9, 120});
  return lDocument;
}

// The text between the first "<aName>" and its "</aName>", both included.
std::string Element(const std::string& aXml, const std::string& aName) {
  // The opening tag is matched in full, so "DateTime" does not hit DeliveryDateTime, and a
  // container written empty, such as <Lines/>, is not found at all. If the start is missing, the
  // second search begins at npos and fails as well, so checking both afterwards is enough.
  const size_t lStart = aXml.find("<" + aName + ">");
  const std::string lEnd = "</" + aName + ">";
  const size_t lStop = aXml.find(lEnd, lStart);
  // A readable marker instead of an empty string makes a failed comparison say which element was
  // missing.
  if (lStart == std::string::npos || lStop == std::string::npos) return "(no " + aName + ")";
  return aXml.substr(lStart, lStop + lEnd.size() - lStart);
}

// GoogleTest builds a new fixture object for each test, so no trace text carries over from one
// test to the next.
class PromoDocumentWriter : public ::testing::Test {
 protected:
  // Written dates carry the local offset, so the zone is pinned to UTC; otherwise the expected "Z"
  // would depend on the machine running the tests.
  test::ScopedTimeZone fZone{"UTC0"};
  TraceCapture fTrace;
};

// Fixes the full skeleton: text fields without a value and containers without entries still
// appear, as self-closing elements, and in this order.
TEST_F(PromoDocumentWriter, EmptyDocumentWritesEveryElementAndEveryContainer) {
  EXPECT_EQ(SaveDocument(*EmptyDocument(), fTrace.Options()),
            "<PromoDocument><Header><Id>T1</Id><Store/><Channel/><Language/>"
            "<DateTime>2026-03-14T10:30:00.000Z</DateTime><DeliveryDateTime>2026-03-15T08:05:09.120Z</DeliveryDateTime>"
            "<LoyaltyCustomer><Code/><Attrs/></LoyaltyCustomer><Customer><Code/><Attrs/></Customer>"
            "<Discounts/><UsageItemsToIgnore/><PromosToIgnore/></Header><Lines/><Payments/><Benefits/>"
            "<PromoChoices/><ItemChoices/><TriggersInvolved/><PromosApplied/><BenefitsInvolved/></PromoDocument>");
}

// Puts at least one entry into each container and gives the fields recognisable values, so that a
// swapped, missing or misplaced element shows up against the expected file.
TEST_F(PromoDocumentWriter, EveryPartIsWrittenInItsOrder) {
  auto lDocument = EmptyDocument();
  kPromoDocument& d = *lDocument;
  d.fStore = "S01";
  d.fChannel = "POS";
  d.fLanguage = "pt";
  d.fLoyaltyCustomer.fCode = "L1";
  d.fLoyaltyCustomer.fAttributes.Add("tier=gold");
  d.fCustomer.fCode = "C1";
  // The helper presets reason R1 and source PE; both are replaced below so that this discount
  // differs from the one on the line. The figures fit together: 5 percent of 40 is 2.
  auto lHeaderDiscount = std::make_unique<kPromoDocumentDiscount>(MakeDiscount("PD9", "2", "40"));
  lHeaderDiscount->fId = "H1";
  lHeaderDiscount->fReasonCode = "R9";
  // The ampersand is deliberate test data: XML cannot hold it raw in text, so it has to be escaped
  // on output.
  lHeaderDiscount->fDescription = "Basket & more";
  lHeaderDiscount->fPercentage = Currency::FromInt(5);
  lHeaderDiscount->fSource = "HOST";
  d.fDiscounts.push_back(std::move(lHeaderDiscount));
  d.fUsageItemsToIgnore.push_back("U1");
  d.fPromosToIgnore.push_back(std::make_unique<kPromoToIgnore>(kPromoToIgnore{"PD7", ""}));

  // The code and unit price set by the helper are overwritten next. Two units at 10 make 20, and
  // the discount of 1.5 leaves the net amount of 18.5, which the payment below matches.
  kPromoDocumentLine& lLine = AddLine(d, "A1", "", "2", "18.5");
  lLine.fCode = "P100";
  lLine.fUnitBasePrice = Currency::FromInt(10);
  lLine.fSource = "POS";
  lLine.fAttributes.Add("Points=12.5");
  lLine.fPromoDefinitionCodes.push_back("PD1");
  lLine.fLoyaltyPoints["LP"] = *Currency::Parse("12.5");
  // 10 percent of 15 gives the 1.5. This discount also fills the price list and usage limit
  // fields, which the header discount leaves unset.
  auto lLineDiscount = std::make_unique<kPromoDocumentDiscount>(MakeDiscount("PD1", "1.5", "15"));
  lLineDiscount->fId = "1";
  lLineDiscount->fRefLineId = "A1";
  lLineDiscount->fDescription = "10% off";
  lLineDiscount->fPercentage = Currency::FromInt(10);
  lLineDiscount->fBasedOn = "Base";
  lLineDiscount->fBasedOnSpecificPriceList = "PL1";
  lLineDiscount->fBasedOnSpecificPrice = *Currency::Parse("7.25");
  lLineDiscount->fUsageLimitRule = "UL1";
  lLineDiscount->fUsageLimitRuleCouponType = "CT1";
  lLineDiscount->fUsageLimitRuleCouponBarCode = "BC1";
  lLine.fDiscounts.push_back(std::move(lLineDiscount));

  auto lPayment = std::make_unique<kPromoDocumentPayment>();
  lPayment->fId = "1";
  lPayment->fCode = "CASH";
  lPayment->fAmount = *Currency::Parse("18.5");
  d.fPayments.push_back(std::move(lPayment));

  auto lBenefit = std::make_unique<kPromoDocumentBenefit>();
  lBenefit->fType = "Coupon";
  lBenefit->fCampaign = "CA";
  lBenefit->fSalesPromo = "SP";
  lBenefit->fPromoDefinition = "PD2";
  lBenefit->fSource = "PE";
  lBenefit->fAttributes.Set("CouponRule", "CR1");
  d.fBenefits.push_back(std::move(lBenefit));

  auto lChoice = std::make_unique<kPromoDocumentChoice>();
  lChoice->fId = "1";
  lChoice->fCampaign = "CA";
  lChoice->fSalesPromo = "SP3";
  lChoice->fPromoDefinition = "PD3";
  lChoice->fTotalDiscountAmount = Currency::FromInt(4);
  auto lChoiceDiscount = std::make_unique<kPromoDocumentDiscount>(MakeDiscount("PD3", "4", "20"));
  lChoiceDiscount->fId = "1";
  lChoiceDiscount->fRefLineId = "A1";
  lChoiceDiscount->fSalesPromo = "SP3";
  // Clears the R1 preset by the helper, so a discount without a reason code is covered too.
  lChoiceDiscount->fReasonCode = "";
  lChoiceDiscount->fPercentage = Currency::FromInt(20);
  lChoice->fDiscounts.push_back(std::move(lChoiceDiscount));
  auto lChoiceBenefit = std::make_unique<kPromoDocumentBenefit>();
  lChoiceBenefit->fType = "Message";
  lChoiceBenefit->fCampaign = "CA";
  lChoiceBenefit->fSalesPromo = "SP3";
  lChoiceBenefit->fPromoDefinition = "PD3";
  lChoiceBenefit->fSource = "PE";
  lChoiceBenefit->fAttributes.Set("Message", "M1");
  lChoice->fBenefits.push_back(std::move(lChoiceBenefit));
  d.fPromoChoices.push_back(std::move(lChoice));

  auto lItems = std::make_unique<kPromoDocumentItemToChoose>();
  lItems->fId = "1";
  lItems->fCampaign = "CA";
  lItems->fSalesPromo = "SP4";
  lItems->fPromoDefinition = "PD4";
  lItems->fType = "FixedUnitPrice";
  lItems->fReasonCode = "R4";
  lItems->fDescription = "Pick one";
  lItems->fNrItems = Currency::FromInt(1);
  lItems->fPrice = *Currency::Parse("0.01");
  lItems->fItems = {"P200", "P201"};
  d.fItemChoices.push_back(std::move(lItems));

  auto lTriggers = std::make_unique<kPromoDocumentPromoTriggerInvolved>();
  lTriggers->fPromoDefinition = "PD1";
  // The braces give line id, quantity and value in that order; here two units worth 20 together.
  lTriggers->fTriggers.push_back(std::make_unique<kPromoDocumentLineTriggerInvolved>(
      kPromoDocumentLineTriggerInvolved{"A1", Currency::FromInt(2), Currency::FromInt(20)}));
  d.fPromoDefinitionTriggersInvolved.push_back(std::move(lTriggers));

  auto lApplied = std::make_unique<kPromoDocumentPromoApplied>();
  lApplied->fOrder = 1;
  lApplied->fPromoDefinition = "PD1";
  lApplied->fDiscountAmount = *Currency::Parse("1.5");
  lApplied->fAmountBeforeDiscount = Currency::FromInt(15);
  lApplied->fUsageLimitRule = "UL1";
  lApplied->fUsageLimitRuleCouponType = "CT1";
  lApplied->fUsageLimitRuleCouponBarCode = "BC1";
  lApplied->fRemainingDiscountAmount = *Currency::Parse("98.5");
  lApplied->fRemainingAmountBeforeDiscount = Currency::FromInt(-1);
  d.fPromoDefinitionApplied.push_back(std::move(lApplied));

  auto lBenefitLines = std::make_unique<kPromoDocumentPromoBenefitInvolved>();
  lBenefitLines->fPromoDefinition = "PD1";
  lBenefitLines->fLines.push_back(std::make_unique<kPromoDocumentLineBenefitInvolved>(
      kPromoDocumentLineBenefitInvolved{"A1", Currency::FromInt(2)}));
  d.fPromoDefinitionBenefitsInvolved.push_back(std::move(lBenefitLines));

  // The expected file passes through CompactXml first, because the writer's output has no
  // whitespace between elements.
  EXPECT_EQ(SaveDocument(d, fTrace.Options()), test::CompactXml(test::ReadDataFile("full_tree.xml")));
  // The loyalty point count is the only message expected: the line has a single discount, so no
  // merge dump appears, and row splitting is not requested.
  EXPECT_EQ(fTrace.fTexts, std::vector<std::string>{"[T1] lLine.LoyaltyPoints.Count 1"});
}

// The wall clock time stays as encoded and only the suffix changes with the zone. POSIX zone
// strings count the other way round from ISO offsets, so "CET-1" must give +01:00 and "EST5"
// -05:00. The January and July cases in one zone show that the offset belongs to the written
// moment, and the half-hour zones check the minutes under both signs.
TEST_F(PromoDocumentWriter, DatesCarryTheLocalOffsetOfTheirMoment) {
  struct Case {
    const char* zone;
    DateTimeParts moment;
    const char* text;
  };
  const Case kCases[] = {
      {"UTC0", {2026, 1, 15, 0, 0, 0, 0}, "2026-01-15T00:00:00.000Z"},
      {"UTC0", {2026, 1, 15, 23, 59, 59, 999}, "2026-01-15T23:59:59.999Z"},
      {"CET-1CEST,M3.5.0,M10.5.0/3", {2026, 1, 15, 8, 0, 0, 0}, "2026-01-15T08:00:00.000+01:00"},
      {"CET-1CEST,M3.5.0,M10.5.0/3", {2026, 7, 1, 8, 0, 0, 0}, "2026-07-01T08:00:00.000+02:00"},
      {"EST5EDT,M3.2.0,M11.1.0", {2026, 1, 15, 8, 0, 0, 0}, "2026-01-15T08:00:00.000-05:00"},
      {"<+0530>-5:30", {2026, 1, 15, 8, 0, 0, 0}, "2026-01-15T08:00:00.000+05:30"},
      {"<-0330>3:30", {2026, 1, 15, 8, 0, 0, 0}, "2026-01-15T08:00:00.000-03:30"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.zone);
    // Replaces the fixture's zone for this pass. It is set before the moment is encoded and lives
    // until the save is done, so both steps see the same zone.
    test::ScopedTimeZone lZone(c.zone);
    auto lDocument = EmptyDocument();
    lDocument->fDateTime = DateTime::Encode(c.moment);
    EXPECT_EQ(Element(SaveDocument(*lDocument, fTrace.Options()), "DateTime"),
              std::string("<DateTime>") + c.text + "</DateTime>");
  }
}

// Discounts of one promotion are added up even when another promotion stands between them. P1
// occurs twice around P2, so three discounts go in and two come out.
TEST_F(PromoDocumentWriter, LineDiscountsAreMergedPerPromotionOnOutputOnly) {
  auto lDocument = EmptyDocument();
  kPromoDocumentLine& lLine = AddLine(*lDocument, "A1", "", "1", "6");
  for (const auto& [lPromo, lAmount] : {std::pair{"P1", "1.5"}, std::pair{"P2", "1"}, std::pair{"P1", "2.25"}})
    lLine.fDiscounts.push_back(std::make_unique<kPromoDocumentDiscount>(MakeDiscount(lPromo, lAmount, "10")));

  const std::string lXml = SaveDocument(*lDocument, fTrace.Options());
  // The header has no discounts and writes <Discounts/>, which Element skips, so this finds the
  // line's own list. The helper sets no id, so the 1 is assigned during the save.
  EXPECT_EQ(Element(lXml, "Discounts").find("<Discounts><Discount><Id>1</Id>"), 0u);
  // For P1, 1.5 plus 2.25 gives 3.75, and the amounts before discount add up as well, 10 plus 10
  // giving 20.
  EXPECT_NE(lXml.find("<PromoDefinition>P1</PromoDefinition><ReasonCode>R1</ReasonCode><Description/>"
                      "<Amount>3.75</Amount><AmountBeforeDiscount>20</AmountBeforeDiscount>"),
            std::string::npos);
  // P2 takes number 2 because merged discounts keep the order in which their promotions first
  // appear.
  EXPECT_NE(lXml.find("<Id>2</Id><RefLineId/><Campaign>CA</Campaign><Promo>SP</Promo><PromoDefinition>P2"),
            std::string::npos);
  // The merge must work on something other than the line's own list, which still holds its three
  // entries.
  EXPECT_EQ(lLine.fDiscounts.size(), 3u);
  EXPECT_EQ(fTrace.fTexts,
            (std::vector<std::string>{"[T1] LINE DISCOUNTS BEFORE MERGE \r\nLine Id=A1 RefId= Code=P-A1 Qty=1\r\n"
                                      "  Promo=P1 DiscountAmount=1.5 AmountBeforeDiscount=10\r\n"
                                      "  Promo=P2 DiscountAmount=1 AmountBeforeDiscount=10\r\n"
                                      "  Promo=P1 DiscountAmount=2.25 AmountBeforeDiscount=10\r\n",
                                      "[T1] LINE DISCOUNTS AFTER MERGE \r\nLine Id=A1 RefId= Code=P-A1 Qty=1\r\n"
                                      "  Promo=P1 DiscountAmount=3.75 AmountBeforeDiscount=20\r\n"
                                      "  Promo=P2 DiscountAmount=1 AmountBeforeDiscount=10\r\n",
                                      "[T1] lLine.LoyaltyPoints.Count 0"}));
}

// Loading splits A1 with quantity 3 into three units, which with B2 makes four lines; saving must
// give two again. The discount is written as exactly 10, although 10 does not divide evenly by
// three, and the net amount is 5, the 15 from the input less that discount.
TEST_F(PromoDocumentWriter, SplitUnitsAreWrittenBackAsTheirInputLine) {
  const std::string lInput = test::PromoDocumentXml(
      test::LineXml("A1", "3", "5", "15", test::DiscountXml("P1", "10.00", "15")) + test::LineXml("B2", "1", "2", "2"));
  const auto lDocument = LoadDocument(lInput, /*aLoadPE=*/false, fTrace.Options(/*aRowSplit=*/true));
  ASSERT_EQ(lDocument->fLines.Count(), 4u);
  // Drops the messages logged while loading, so the search below sees only those of the save.
  fTrace.fTexts.clear();

  const std::string lXml = SaveDocument(*lDocument, fTrace.Options(/*aRowSplit=*/true));
  EXPECT_EQ(Element(lXml, "Lines"),
            "<Lines><Line><Id>A1</Id><Type>product</Type><Code>P-A1</Code><Attrs/><Quantity>3</Quantity>"
            "<UnitBasePrice>5</UnitBasePrice><UnitSpecialPrice>0</UnitSpecialPrice><NetAmount>5</NetAmount>"
            "<Source>POS</Source><PromoDefinitionCodes/><LoyaltyPoints/><Discounts><Discount><Id>1</Id><RefLineId/>"
            "<Campaign/><Promo/><PromoDefinition>P1</PromoDefinition><ReasonCode/><Description/><Amount>10</Amount>"
            "<AmountBeforeDiscount>15</AmountBeforeDiscount><Percentage>0</Percentage><Source>HOST</Source>"
            "<BasedOn/><BasedOnSpecificPriceList/><BasedOnSpecificPrice>0</BasedOnSpecificPrice><UsageLimitRule/>"
            "<UsageLimitRuleCouponType/><UsageLimitRuleCouponBarcode/></Discount></Discounts></Line>"
            "<Line><Id>B2</Id><Type>product</Type><Code>P-B2</Code><Attrs/><Quantity>1</Quantity>"
            "<UnitBasePrice>2</UnitBasePrice><UnitSpecialPrice>0</UnitSpecialPrice><NetAmount>2</NetAmount>"
            "<Source>POS</Source><PromoDefinitionCodes/><LoyaltyPoints/><Discounts/></Line></Lines>");
  // Looks the message up by its beginning rather than by position, so other messages may come
  // before it.
  const auto lBeforeMerge = std::find_if(fTrace.fTexts.begin(), fTrace.fTexts.end(), [](const std::string& aText) {
    return aText.starts_with("[T1] Promo XML BEFORE MERGE\r\n<PromoDocument>");
  });
  // Has to be an ASSERT: the iterator is dereferenced next, and going on with the end iterator
  // would be undefined.
  ASSERT_NE(lBeforeMerge, fTrace.fTexts.end());
  EXPECT_NE(lBeforeMerge->find("<Id>A1|3</Id>"), std::string::npos);
  // The saved document keeps its split lines; index 2 is still the third unit of A1.
  EXPECT_EQ(lDocument->fLines.Count(), 4u);
  EXPECT_EQ(lDocument->fLines[2].fId, "A1|3");
}

// Entries are grouped under the input line's id, which is the unit id without its last "|" part.
// That is why "X|Y|1" becomes "X|Y" and not "X", while "B" stays as it is.
TEST_F(PromoDocumentWriter, InvolvedLinesAreSummedPerInputLineWhenUnitsAreMerged) {
  auto lDocument = EmptyDocument();
  AddLine(*lDocument, "A1|1", "A1", "1", "3");
  AddLine(*lDocument, "B", "", "1", "5");
  AddLine(*lDocument, "A1|2", "A1", "1", "3");
  AddLine(*lDocument, "X|Y|1", "X|Y", "1", "2");
  AddLine(*lDocument, "X|Y|2", "X|Y", "1", "2");
  auto lTriggers = std::make_unique<kPromoDocumentPromoTriggerInvolved>();
  lTriggers->fPromoDefinition = "PD1";
  auto lBenefits = std::make_unique<kPromoDocumentPromoBenefitInvolved>();
  lBenefits->fPromoDefinition = "PD1";
  // B sits between the two A1 units to show that units need not be neighbours to be summed. "Q|7"
  // belongs to no line in the document, yet must still be written, as "Q".
  for (const char* lId : {"A1|1", "B", "A1|2", "X|Y|1", "X|Y|2", "Q|7"}) {
    // Each entry is worth its line's net amount; "Q|7" finds no line and falls back to 1.
    const Currency lValue =
        lDocument->fLines.GetLineById(lId) ? lDocument->fLines.GetLineById(lId)->fNetAmount : Currency::FromInt(1);
    lTriggers->fTriggers.push_back(std::make_unique<kPromoDocumentLineTriggerInvolved>(
        kPromoDocumentLineTriggerInvolved{lId, Currency::FromInt(1), lValue}));
    lBenefits->fLines.push_back(std::make_unique<kPromoDocumentLineBenefitInvolved>(
        kPromoDocumentLineBenefitInvolved{lId, Currency::FromInt(1)}));
  }
  lDocument->fPromoDefinitionTriggersInvolved.push_back(std::move(lTriggers));
  lDocument->fPromoDefinitionBenefitsInvolved.push_back(std::move(lBenefits));

  const std::string lMerged = SaveDocument(*lDocument, fTrace.Options(/*aRowSplit=*/true));
  // A1 gets 3 plus 3 for two units and X|Y gets 2 plus 2, with the groups in order of first
  // appearance.
  EXPECT_EQ(Element(lMerged, "Triggers"),
            "<Triggers><Trigger><LineId>A1</LineId><Quantity>2</Quantity><Value>6</Value></Trigger>"
            "<Trigger><LineId>B</LineId><Quantity>1</Quantity><Value>5</Value></Trigger>"
            "<Trigger><LineId>X|Y</LineId><Quantity>2</Quantity><Value>4</Value></Trigger>"
            "<Trigger><LineId>Q</LineId><Quantity>1</Quantity><Value>1</Value></Trigger></Triggers>");
  // Two steps are needed because the first <Lines> in the output is the document's own line list,
  // not the one inside BenefitsInvolved.
  EXPECT_EQ(Element(Element(lMerged, "BenefitsInvolved"), "Lines"),
            "<Lines><Line><LineId>A1</LineId><Quantity>2</Quantity></Line>"
            "<Line><LineId>B</LineId><Quantity>1</Quantity></Line>"
            "<Line><LineId>X|Y</LineId><Quantity>2</Quantity></Line>"
            "<Line><LineId>Q</LineId><Quantity>1</Quantity></Line></Lines>");
  // The merged lines carry the same identifiers.
  EXPECT_NE(lMerged.find("<Line><Id>X|Y</Id>"), std::string::npos);

  // Saves the same document again without row splitting. The unit ids and single quantities come
  // back unchanged, which also shows that the merged save before it left the entries alone.
  const std::string lAsTheyStand = SaveDocument(*lDocument, fTrace.Options(/*aRowSplit=*/false));
  EXPECT_NE(lAsTheyStand.find("<Trigger><LineId>A1|1</LineId><Quantity>1</Quantity><Value>3</Value></Trigger>"
                              "<Trigger><LineId>B</LineId>"),
            std::string::npos);
  // The closing tag in the searched text pins "Q|7", suffix included, as the last entry.
  EXPECT_NE(lAsTheyStand.find("<Line><LineId>Q|7</LineId><Quantity>1</Quantity></Line></Lines>"), std::string::npos);
}

// Checks two things: a stored input gives the stored output, and that output is stable, meaning
// that loading and saving it once more yields the identical text. The second load passes true for
// aLoadPE where the first passes false.
TEST_F(PromoDocumentWriter, RealisticBasketRoundTrip) {
  const std::string lInput = test::ReadDataFile("basket_in.xml");
  const std::string lOutput =
      SaveDocument(*LoadDocument(lInput, /*aLoadPE=*/false, fTrace.Options()), fTrace.Options());
  EXPECT_EQ(lOutput, test::CompactXml(test::ReadDataFile("basket_out.xml")));
  // What the writer gives reads back to the same document.
  EXPECT_EQ(SaveDocument(*LoadDocument(lOutput, true, fTrace.Options()), fTrace.Options()), lOutput);
}

}  // namespace
}  // namespace promoe
