/*
 * Drives LoadDocument with PromoDocument texts and checks what ends up in the document, in the
 * trace or in the error message. The tests vary three switches: whether results with source PE are
 * kept, whether a line is split into units, and whether lines are sorted by unit net amount. Load
 * hides the options and the trace for tests that need neither. Several cases depend on how these
 * steps combine, such as splitting before the check for duplicate Ids, or ranking split units by
 * their input line.
 */
#include "document/PromoDocumentReader.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "DocumentTestSupport.h"

namespace promoe {
namespace {

using test::DiscountXml;
using test::LineXml;
using test::PromoDocumentXml;
using test::TraceCapture;

// The trace object must outlive the load, because the log function in the options points back to
// it. What it collects is discarded on return; tests that look at the trace call LoadDocument
// themselves.
std::unique_ptr<kPromoDocument> Load(const std::string& aXml, bool aLoadPE = false, bool aRowSplit = false,
                                     bool aPreOrder = false) {
  TraceCapture lTrace;
  return LoadDocument(aXml, aLoadPE, lTrace.Options(aRowSplit, aPreOrder));
}

// Walking the lines gives pointers, while indexing them gives references, so the tests use both ->
// and a dot on the same list.
std::vector<std::string> LineIds(const kPromoDocument& aDocument) {
  std::vector<std::string> lIds;
  for (const kPromoDocumentLine* lLine : aDocument.fLines) lIds.push_back(lLine->fId);
  return lIds;
}

TEST(PromoDocumentReader, MalformedInputFailsWithMessageNamingTheElement) {
  // The header is left open here, and kBody closes it, so a case can put its own dates and
  // customers in between or leave one out.
  const std::string kHeaderStart = "<PromoDocument><Header><Id>T1</Id>";
  const std::string kCustomers = "<LoyaltyCustomer><Code/></LoyaltyCustomer><Customer><Code/></Customer>";
  const std::string kBody = "</Header><Lines/><Payments/><Benefits/></PromoDocument>";
  struct Case {
    const char* name;
    std::string xml;
    std::string message;
  };
  // Messages are compared whole, including the line break between the element and the reason. A
  // case should have one defect, or the reader may report another first. The payment case replaces
  // the 11 characters of the empty Payments element. The two lines with Id A1 have A2 between
  // them, so the check must reach beyond neighbours.
  const Case kCases[] = {
      {"other root", "<Document><Header/></Document>", "Root Node must be PromoDocument"},
      {"no header", "<PromoDocument><Lines/><Payments/><Benefits/></PromoDocument>",
       "Node Header not found in PromoDocument"},
      {"no loyalty customer", kHeaderStart + "<Customer/>" + kBody, "Node LoyaltyCustomer not found in Header"},
      {"no customer", kHeaderStart + "<LoyaltyCustomer/>" + kBody, "Node Customer not found in Header"},
      {"no lines", kHeaderStart + kCustomers + "</Header><Payments/><Benefits/></PromoDocument>",
       "Node Lines not found in PromoDocument"},
      {"no payments", kHeaderStart + kCustomers + "</Header><Lines/><Benefits/></PromoDocument>",
       "Node Payments not found in PromoDocument"},
      {"no benefits", kHeaderStart + kCustomers + "</Header><Lines/><Payments/></PromoDocument>",
       "Node Benefits not found in PromoDocument"},
      {"comma in a discount amount", PromoDocumentXml(LineXml("A1", "1", "5", "", DiscountXml("P1", "1,50", "5"))),
       "Error in processing node Amount as currency.\r\n'1,50' is not a valid decimal number"},
      {"grouped payment amount",
       PromoDocumentXml("").replace(PromoDocumentXml("").find("<Payments/>"), 11,
                                    "<Payments><Payment><Amount>1 000</Amount></Payment></Payments>"),
       "Error in processing node Amount as currency.\r\n'1 000' is not a valid decimal number"},
      {"text quantity", PromoDocumentXml(LineXml("A1", "abc", "5")),
       "Error in processing node Quantity as currency.\r\n'abc' is not a valid decimal number"},
      {"element inside a price", PromoDocumentXml(LineXml("A1", "1", "<Value>5</Value>")),
       "Error in processing node UnitBasePrice as currency.\r\nElement does not contain plain text"},
      {"element inside an identifier",
       kHeaderStart.substr(0, kHeaderStart.find("<Id>")) + "<Id><X/></Id>" + kCustomers + kBody,
       "Error in processing node Id as string.\r\nElement does not contain plain text"},
      {"empty date", kHeaderStart + "<DateTime></DateTime>" + kCustomers + kBody,
       "Error in processing node DateTime as datetime.\r\n'' is not a valid ISO 8601 date and time"},
      {"month 13", kHeaderStart + "<DeliveryDateTime>2026-13-01</DeliveryDateTime>" + kCustomers + kBody,
       "Error in processing node DeliveryDateTime as datetime.\r\n'2026-13-01' is not a valid ISO 8601 date and time"},
      {"two lines of one Id",
       PromoDocumentXml(LineXml("A1", "1", "5") + LineXml("A2", "1", "5") + LineXml("A1", "2", "5")),
       "Error in processing node Id of line [A1]: another line of the document has the same Id.\r\n"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    try {
      Load(c.xml);
      ADD_FAILURE() << "no failure";
    } catch (const std::runtime_error& e) {
      EXPECT_EQ(e.what(), c.message);
    }
  }
}

TEST(PromoDocumentReader, ALineIdThatTheRowSplitAlsoMakesFails) {
  // A1 with quantity 2 splits into A1|1 and A1|2, and the second collides with the Id that was
  // sent. Without the split the same text is valid, so the check has to cover the Ids made by
  // splitting, not just those in the input.
  const std::string lXml = PromoDocumentXml(LineXml("A1", "2", "5") + LineXml("A1|2", "1", "5"));
  EXPECT_EQ(LineIds(*Load(lXml)), (std::vector<std::string>{"A1", "A1|2"}));
  try {
    Load(lXml, /*aLoadPE=*/false, /*aRowSplit=*/true);
    ADD_FAILURE() << "no failure";
  } catch (const std::runtime_error& e) {
    EXPECT_STREQ(e.what(),
                 "Error in processing node Id of line [A1|2]: another line of the document has the same Id.\r\n");
  }
}

TEST(PromoDocumentReader, TextThatIsNotXmlFails) {
  // One text ends with open elements and the other is empty. Only the type of the exception is
  // checked, as the wording comes from the parsing.
  EXPECT_THROW(Load("<PromoDocument><Header>"), std::runtime_error);
  EXPECT_THROW(Load(""), std::runtime_error);
}

TEST(PromoDocumentReader, EngineResultsOfAnEarlierEvaluationAreDropped) {
  // Each list has one entry from PE and one from HOST. In the line discounts and benefits the PE
  // entry comes first, so the last entry is the HOST one whether or not PE is kept.
  const std::string lXml =
      "<PromoDocument><Header><Id>T1</Id><LoyaltyCustomer/><Customer/><Discounts>" + DiscountXml("H1", "1", "10") +
      DiscountXml("H2", "2", "10", "PE") + "</Discounts></Header><Lines>" +
      LineXml("A1", "1", "10", "", DiscountXml("P1", "1", "10", "PE") + DiscountXml("P2", "2", "10")) +
      "</Lines><Payments/><Benefits>"
      "<Benefit><Id>B1</Id><Source>PE</Source></Benefit><Benefit><Id>B2</Id><Source>HOST</Source></Benefit>"
      "</Benefits><PromoChoices>"
      "<PromoChoice><Id>C1</Id><Source>PE</Source></PromoChoice><PromoChoice><Id>C2</Id><Source>HOST</Source>"
      "<Campaign>CA</Campaign><Promo>SP</Promo><PromoDefinition>PD</PromoDefinition></PromoChoice>"
      "</PromoChoices><PromosApplied>"
      "<Promotion><Source>PE</Source><PromoDefinition>X1</PromoDefinition></Promotion>"
      "<Promotion><Source>HOST</Source><PromoDefinition>X2</PromoDefinition><DiscountAmount>1.5</DiscountAmount>"
      "<AmountBeforeDiscount>10</AmountBeforeDiscount><UsageLimitRule>R</UsageLimitRule>"
      "<UsageLimitRuleCouponType>CT</UsageLimitRuleCouponType>"
      "<UsageLimitRuleCouponBarCode>BC</UsageLimitRuleCouponBarCode></Promotion>"
      "</PromosApplied></PromoDocument>";
  struct Case {
    bool loadPE;
    size_t headerDiscounts, lineDiscounts, benefits;
  };
  // The flag changes the header discounts, line discounts and benefits from one entry to two.
  // Choices and applied promotions stay at one in both runs.
  for (const Case c : {Case{false, 1, 1, 1}, Case{true, 2, 2, 2}}) {
    SCOPED_TRACE(c.loadPE ? "aLoadPE true" : "aLoadPE false");
    const auto lDocument = Load(lXml, c.loadPE);
    EXPECT_EQ(lDocument->fDiscounts.size(), c.headerDiscounts);
    EXPECT_EQ(lDocument->fLines[0].fDiscounts.size(), c.lineDiscounts);
    EXPECT_EQ(lDocument->fBenefits.size(), c.benefits);
    EXPECT_EQ(lDocument->fLines[0].fDiscounts.back()->fPromoDefinition, "P2");
    EXPECT_EQ(lDocument->fBenefits.back()->fId, "B2");
    // Choices and applied promotions of the engine are always made afresh.
    ASSERT_EQ(lDocument->fPromoChoices.size(), 1u);
    EXPECT_EQ(lDocument->fPromoChoices[0]->fId, "C2");
    EXPECT_EQ(lDocument->fPromoChoices[0]->fSource, "HOST");
    EXPECT_EQ(lDocument->fPromoChoices[0]->fSalesPromo, "SP");
    ASSERT_EQ(lDocument->fPromoDefinitionApplied.size(), 1u);
    const kPromoDocumentPromoApplied& lApplied = *lDocument->fPromoDefinitionApplied[0];
    EXPECT_EQ(lApplied.fPromoDefinition, "X2");
    EXPECT_EQ(lApplied.fSource, "HOST");
    EXPECT_EQ(lApplied.fOrder, 0);
    EXPECT_EQ(lApplied.fDiscountAmount.ToString(), "1.5");
    EXPECT_EQ(lApplied.fUsageLimitRuleCouponBarCode, "BC");
  }
}

TEST(PromoDocumentReader, RowSplitMakesOneLinePerUnitWithDiscountsSplitToTheCent) {
  struct Case {
    const char* quantity;
    const char* amount;
    std::vector<std::string> ids;
    std::vector<std::string> amounts;
    std::vector<std::string> netAmounts;
  };
  // Each unit but the last takes the amount divided by the quantity, rounded to cents, and the
  // last takes the rest: 10.00 over 3 gives 3.33, 3.33 and 3.34, and 0.05 over 2 gives 0.03 and
  // 0.02. The net amounts follow, as 5 - 3.34 = 1.66. Quantities 2.5, 1 and -2 are not split, so
  // -2 gives -2 x 5 - 1 = -11. The 99 sent as net amount has no effect.
  const Case kCases[] = {
      {"3", "10.00", {"A1|1", "A1|2", "A1|3"}, {"3.33", "3.33", "3.34"}, {"1.67", "1.67", "1.66"}},
      {"2", "0.05", {"A1|1", "A1|2"}, {"0.03", "0.02"}, {"4.97", "4.98"}},
      {"3", "-10", {"A1|1", "A1|2", "A1|3"}, {"-3.33", "-3.33", "-3.34"}, {"8.33", "8.33", "8.34"}},
      {"2.5", "1", {"A1"}, {"1"}, {"11.5"}},
      {"1", "1", {"A1"}, {"1"}, {"4"}},
      {"-2", "1", {"A1"}, {"1"}, {"-11"}},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(std::string("quantity ") + c.quantity + ", discount " + c.amount);
    const auto lDocument =
        Load(PromoDocumentXml(LineXml("A1", c.quantity, "5", "99", DiscountXml("P1", c.amount, "15"))),
             /*aLoadPE=*/false, /*aRowSplit=*/true);
    ASSERT_EQ(LineIds(*lDocument), c.ids);
    const bool lSplit = c.ids.size() > 1;
    Currency lSum;
    for (size_t i = 0; i < c.ids.size(); ++i) {
      const kPromoDocumentLine& lLine = lDocument->fLines[i];
      // With row split on, a line that was not split also gets a reference, equal to its own Id.
      EXPECT_EQ(lLine.fRefId, "A1");
      EXPECT_EQ(lLine.fQuantity.ToString(), lSplit ? "1" : c.quantity);
      ASSERT_EQ(lLine.fDiscounts.size(), 1u);
      EXPECT_EQ(lLine.fDiscounts[0]->fAmount.ToString(), c.amounts[i]);
      EXPECT_EQ(lLine.fNetAmount.ToString(), c.netAmounts[i]);
      lSum += lLine.fDiscounts[0]->fAmount;
    }
    // The units must add up to the discount sent, to the cent; rounding each unit on its own would
    // lose 0.01 on 10.00 over 3.
    EXPECT_EQ(lSum, *Currency::Parse(c.amount));
  }
}

TEST(PromoDocumentReader, RowSplitPiecesAreSeparateLinesWithTheirOwnIdentity) {
  const auto lDocument = Load(PromoDocumentXml(LineXml("A1", "3", "5", "", DiscountXml("P1", "10", "15"))),
                              /*aLoadPE=*/false, /*aRowSplit=*/true);
  ASSERT_EQ(lDocument->fLines.Count(), 3u);
  // Units share the code of their line but must be distinct to the engine. The amount before
  // discount is divided as well: 15 over 3 units is 5 each.
  EXPECT_NE(lDocument->fLines[0].fPEId, lDocument->fLines[1].fPEId);
  EXPECT_NE(lDocument->fLines[1].fPEId, lDocument->fLines[2].fPEId);
  for (const kPromoDocumentLine* lLine : lDocument->fLines) {
    EXPECT_EQ(lLine->fCode, "P-A1");
    EXPECT_EQ(lLine->fDiscounts[0]->fAmountBeforeDiscount.ToString(), "5");
  }
}

TEST(PromoDocumentReader, RowSplitRefusesADocumentOfMoreLinesThanItsBound) {
  struct Case {
    const char* name;
    int64_t bound;
    std::string lines;
    const char* refusedLine;  // null: read
    size_t lineCount;
  };
  // The bound counts lines of the whole document and is itself allowed: 3 + 2 = 5 passes, and one
  // more unit is refused with the line that went over. The huge quantities must be refused before
  // units are made for them, or the test would run out of memory or time.
  const Case kCases[] = {
      {"a quantity of 10^12", 10000, LineXml("A1", "1000000000000", "1"), "A1", 0},
      {"a quantity of 10^9", 10000, LineXml("A1", "1000000000", "1"), "A1", 0},
      {"exactly the bound", 5, LineXml("A1", "3", "1") + LineXml("A2", "2", "1"), nullptr, 5},
      {"the lines together pass it", 5, LineXml("A1", "3", "1") + LineXml("A2", "2", "1") + LineXml("A3", "1", "1"),
       "A3", 0},
      {"one line alone passes it", 5, LineXml("A1", "2.5", "1") + LineXml("A2", "6", "1"), "A2", 0},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    TraceCapture lTrace;
    DocumentOptions lOptions = lTrace.Options(/*aRowSplit=*/true);
    lOptions.fCartLineRowSplitMaxLines = c.bound;
    // A case without a refused line must load; the checks below apply to refused documents only.
    if (!c.refusedLine) {
      EXPECT_EQ(LoadDocument(PromoDocumentXml(c.lines), false, lOptions)->fLines.Count(), c.lineCount);
      continue;
    }
    try {
      LoadDocument(PromoDocumentXml(c.lines), /*aLoadPE=*/false, lOptions);
      ADD_FAILURE() << "read";
    } catch (const std::runtime_error& e) {
      const std::string lMessage = e.what();
      EXPECT_TRUE(
          lMessage.starts_with("Error in processing node Quantity of line [" + std::string(c.refusedLine) + "]"))
          << lMessage;
      EXPECT_NE(lMessage.find("more than " + std::to_string(c.bound) + " lines (CartLineRowSplitMaxLines)"),
                std::string::npos)
          << lMessage;
    }
    // A refused document leaves no trace, not even its input text.
    EXPECT_TRUE(lTrace.fTexts.empty());
  }
  // The bound belongs to the split: without it the same huge quantity is one ordinary line.
  EXPECT_EQ(Load(PromoDocumentXml(LineXml("A1", "1000000000000", "1")))->fLines.Count(), 1u) << "without row split";
}

TEST(PromoDocumentReader, WithoutRowSplitTheReferenceStaysEmpty) {
  const auto lDocument = Load(PromoDocumentXml(LineXml("A1", "3", "5")));
  ASSERT_EQ(LineIds(*lDocument), std::vector<std::string>{"A1"});
  // An empty reference tells a document loaded without the split from one loaded with it, where
  // even an unsplit line names itself.
  EXPECT_EQ(lDocument->fLines[0].fRefId, "");
  EXPECT_EQ(lDocument->fLines[0].fQuantity.ToString(), "3");
}

TEST(PromoDocumentReader, RowSplitTracesTheInputAndTheSplitLines) {
  TraceCapture lTrace;
  // Replaces the 6 characters of the opening Line tag, which puts attributes and a promotion code
  // at the front of the line so that they show up in the trace of both units.
  const std::string lXml = PromoDocumentXml(
      LineXml("A1", "2", "5", "", DiscountXml("P1", "1", "10"))
          .replace(0, 6,
                   "<Line><Attrs><Attr Name=\"k\" "
                   "Value=\"v\"/></Attrs><PromoDefinitionCodes><Code>P1</Code></PromoDefinitionCodes>"));
  LoadDocument(lXml, /*aLoadPE=*/false, lTrace.Options(/*aRowSplit=*/true));
  // The order matters: first the input text unchanged, then the lines after the split. A discount
  // of 1 on quantity 2 appears as 0.5 per unit, so each net amount is 5 - 0.5 = 4.5.
  ASSERT_EQ(lTrace.fTexts.size(), 2u);
  EXPECT_EQ(lTrace.fTexts[0], "[T1] PromoDocument INPUT XML\r\n" + lXml);
  EXPECT_EQ(lTrace.fTexts[1],
            "[T1] PromoDocument AFTER LOAD SPLIT\r\n"
            "Line Id=A1|1 RefId=A1 Code=P-A1 Qty=1 UnitBasePrice=5 UnitSpecialPrice=0 NetAmount=4.5\r\n"
            "  Discount Id=D PromoDefinition=P1 Amount=0.5 AmountBeforeDiscount=5\r\n"
            "  Attr k=v\r\n"
            "  PromoDefinitionCode P1\r\n"
            "Line Id=A1|2 RefId=A1 Code=P-A1 Qty=1 UnitBasePrice=5 UnitSpecialPrice=0 NetAmount=4.5\r\n"
            "  Discount Id=D PromoDefinition=P1 Amount=0.5 AmountBeforeDiscount=5\r\n"
            "  Attr k=v\r\n"
            "  PromoDefinitionCode P1\r\n");

  TraceCapture lQuiet;
  // The log function is set here too; it stays silent because both texts are written for the row
  // split only.
  LoadDocument(lXml, /*aLoadPE=*/false, lQuiet.Options(/*aRowSplit=*/false));
  EXPECT_TRUE(lQuiet.fTexts.empty());
}

TEST(PromoDocumentReader, PreOrderSortsByUnitNetAmountHighestFirst) {
  // Unit net amounts: L1 2, L2 5, L3 2, L4 3.3333, L7 3.3334 (equal to L4 at three decimals),
  // L5 quantity 0, L6 -1.
  const std::string lLines = LineXml("L1", "1", "2", "2") + LineXml("L2", "2", "5", "10") +
                             LineXml("L3", "4", "2", "8") + LineXml("L4", "3", "1", "10") +
                             LineXml("L7", "3", "1", "10.0002") + LineXml("L5", "0", "1", "5") +
                             LineXml("L6", "1", "1", "-1");
  // Ranking uses the net amount that was sent, not the recomputed one: L4 has 3 units at price 1,
  // yet its 10 / 3 puts it second. Equal amounts keep their input order, so L7 stays behind L4 and
  // L3 behind L1. L5 has quantity 0 and takes its place between the positive amounts and -1
  // without a division failing.
  EXPECT_EQ(LineIds(*Load(PromoDocumentXml(lLines), false, false, true)),
            (std::vector<std::string>{"L2", "L4", "L7", "L1", "L3", "L5", "L6"}));
  EXPECT_EQ(LineIds(*Load(PromoDocumentXml(lLines))),
            (std::vector<std::string>{"L1", "L2", "L3", "L4", "L7", "L5", "L6"}));
}

TEST(PromoDocumentReader, PreOrderRanksSplitUnitsByTheUnitAmountOfTheirInputLine) {
  // X is worth 9 / 3 = 3 per unit, so its units come after Y with 5 and Z with 4, and stay in
  // their own order. Ranking by the 9 of the whole line would put them first.
  const std::string lLines = LineXml("X", "3", "3", "9") + LineXml("Y", "1", "5", "5") + LineXml("Z", "1", "4", "4");
  EXPECT_EQ(LineIds(*Load(PromoDocumentXml(lLines), false, true, true)),
            (std::vector<std::string>{"Y", "Z", "X|1", "X|2", "X|3"}));
}

TEST(PromoDocumentReader, NetAmountIsRecomputedFromQuantityPriceAndDiscounts) {
  struct Case {
    const char* name;
    std::string line;
    const char* netAmount;
  };
  // The amount is quantity times price less discounts: 3 x 2.50 - 1.20 = 6.3, whatever net amount
  // was sent. With a special price it is 2 x 1.99 = 3.98. Two discounts both count: 1.5 x 3.3 - 1
  // - 0.25 = 3.7. Rounding comes at the end, as 0.333 x 1.2345 = 0.4110885 becomes 0.4111.
  const Case kCases[] = {
      {"base price less discount",
       "<Line><Type>product</Type><Quantity>3</Quantity><UnitBasePrice>2.50</UnitBasePrice>"
       "<UnitSpecialPrice>0</UnitSpecialPrice><NetAmount>1000</NetAmount><Discounts>" +
           DiscountXml("P1", "1.20", "7.5") + "</Discounts></Line>",
       "6.3"},
      {"special price wins",
       "<Line><Quantity>2</Quantity><UnitBasePrice>2.50</UnitBasePrice><UnitSpecialPrice>1.99</UnitSpecialPrice>"
       "</Line>",
       "3.98"},
      {"two discounts", LineXml("A", "1.5", "3.3", "", DiscountXml("P1", "1", "5") + DiscountXml("P2", "0.25", "4")),
       "3.7"},
      {"rounded once to four decimals", LineXml("A", "0.333", "1.2345"), "0.4111"},
      {"empty quantity reads as 0", LineXml("A", "", "5"), "0"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Load(PromoDocumentXml(c.line))->fLines[0].fNetAmount.ToString(), c.netAmount);
  }
}

TEST(PromoDocumentReader, HeaderCustomersAndIgnoreLists) {
  const std::string lXml =
      "<PromoDocument><Header><Id>T9</Id><Store>S02</Store><Channel>WEB</Channel><Language>pt</Language>"
      "<DateTime>2026-03-14</DateTime><DeliveryDateTime>2026-03-15T08:05:09.120</DeliveryDateTime>"
      "<LoyaltyCustomer><Code>L77</Code><Attrs><Attr Name=\"tier\" Value=\"gold\"/><Attribute Name=\"x\" "
      "Value=\"y\"/><Attr Name=\"novalue\"/></Attrs></LoyaltyCustomer>"
      "<Customer><Code>C88</Code></Customer>"
      "<UsageItemsToIgnore><Item><Id>U1</Id></Item><UsageItemToIgnore><Id>U2</Id></UsageItemToIgnore>"
      "</UsageItemsToIgnore>"
      "<PromosToIgnore><PromoToIgnore><PromoDefinition>PD1</PromoDefinition></PromoToIgnore>"
      "<PromoToIgnore><PromoDefinition/><Promotion/></PromoToIgnore>"
      "<PromoToIgnore><Promotion>PR2</Promotion></PromoToIgnore></PromosToIgnore>"
      "</Header><Lines/><Payments><Payment><Id>1</Id><Code>CASH</Code><Amount>20.5</Amount>"
      "<Attrs><Attr Name=\"a\" Value=\"b=c\"/></Attrs></Payment></Payments><Benefits/></PromoDocument>";
  // The two ignore lists and the customer attributes treat odd entries differently. An item is
  // taken whatever its element is called, an attribute only as Attr, so x is missing from the
  // result. An Attr without a value is kept as "novalue=". An entry of PromosToIgnore with neither
  // definition nor promotion is dropped, which leaves two of three.
  const auto lDocument = Load(lXml);
  EXPECT_EQ(lDocument->fId, "T9");
  EXPECT_EQ(lDocument->fStore, "S02");
  EXPECT_EQ(lDocument->fChannel, "WEB");
  EXPECT_EQ(lDocument->fLanguage, "pt");
  // A date without a time reads as midnight.
  EXPECT_EQ(lDocument->fDateTime, DateTime::EncodeDate(2026, 3, 14));
  EXPECT_EQ(lDocument->fDeliveryDateTime, DateTime::Encode({2026, 3, 15, 8, 5, 9, 120}));
  EXPECT_EQ(lDocument->fLoyaltyCustomer.fCode, "L77");
  ASSERT_EQ(lDocument->fLoyaltyCustomer.fAttributes.Count(), 2u);
  EXPECT_EQ(lDocument->fLoyaltyCustomer.fAttributes[0], "tier=gold");
  EXPECT_EQ(lDocument->fLoyaltyCustomer.fAttributes[1], "novalue=");
  EXPECT_EQ(lDocument->fCustomer.fCode, "C88");
  EXPECT_EQ(lDocument->fUsageItemsToIgnore, (std::vector<std::string>{"U1", "U2"}));
  ASSERT_EQ(lDocument->fPromosToIgnore.size(), 2u);
  EXPECT_EQ(lDocument->fPromosToIgnore[0]->fPromoDefinition, "PD1");
  EXPECT_EQ(lDocument->fPromosToIgnore[1]->fPromotion, "PR2");
  ASSERT_EQ(lDocument->fPayments.size(), 1u);
  EXPECT_EQ(lDocument->fPayments[0]->fAmount.ToString(), "20.5");
  // The value itself contains an equals sign, so name and value must be parted at the first one.
  EXPECT_EQ(lDocument->fPayments[0]->fAttributes.Values("a"), "b=c");
}

TEST(PromoDocumentReader, EmptyAndMissingLanguageReadTheSame) {
  std::string lWithEmpty = PromoDocumentXml("");
  lWithEmpty.insert(lWithEmpty.find("</Header>"), "<Language></Language>");
  EXPECT_EQ(Load(lWithEmpty)->fLanguage, "");
  EXPECT_EQ(Load(PromoDocumentXml(""))->fLanguage, "");
}

TEST(PromoDocumentReader, DatesWithOffsetAreTakenToUtc) {
  // A zone other than UTC is needed here: a reader that turned offsets into local time would give
  // 09:15:30 for 10:15:30+02:00 instead of 08:15:30, and under UTC the two could not be told
  // apart.
  test::ScopedTimeZone lZone("CET-1CEST,M3.5.0,M10.5.0/3");
  struct Case {
    const char* text;
    DateTimeParts expected;
  };
  // Times without an offset stay as written. With one, the offset is subtracted: +02:00 turns
  // 10:15:30 into 8:15:30, and -03:30 turns it into 13:45:30. The last case crosses midnight and
  // the end of a month, from 1 March 01:00 back to 28 February 23:00.
  const Case kCases[] = {
      {"2026-03-14", {2026, 3, 14, 0, 0, 0, 0}},
      {"2026-03-14T10:15", {2026, 3, 14, 10, 15, 0, 0}},
      {"2026-03-14T10:15:30.250", {2026, 3, 14, 10, 15, 30, 250}},
      {"2026-03-14T10:15:30Z", {2026, 3, 14, 10, 15, 30, 0}},
      {"2026-03-14T10:15:30+02:00", {2026, 3, 14, 8, 15, 30, 0}},
      {"2026-03-14T10:15:30-03:30", {2026, 3, 14, 13, 45, 30, 0}},
      {"2026-03-01T01:00:00+02:00", {2026, 2, 28, 23, 0, 0, 0}},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.text);
    std::string lXml = PromoDocumentXml("");
    // The first match is the DateTime element, which stands before the delivery date with the same
    // text; only that one is replaced, over its 19 characters.
    const size_t lAt = lXml.find("2026-03-14T10:30:00");
    lXml.replace(lAt, 19, c.text);
    EXPECT_EQ(Load(lXml)->fDateTime, DateTime::Encode(c.expected));
  }
}

TEST(PromoDocumentReader, MissingDatesAreTheTimeOfTheCall) {
  const std::string lXml =
      "<PromoDocument><Header><LoyaltyCustomer/><Customer/><DeliveryDateTime>1899-12-30</DeliveryDateTime>"
      "</Header><Lines/><Payments/><Benefits/></PromoDocument>";
  // Reading the clock on both sides of the load gives limits for a value that cannot be known
  // exactly. They are inclusive, as all readings may fall on the same instant.
  const DateTime lBefore = DateTime::Now();
  const auto lDocument = Load(lXml);
  const DateTime lAfter = DateTime::Now();
  EXPECT_GE(lDocument->fDateTime, lBefore);
  EXPECT_LE(lDocument->fDateTime, lAfter);
  // The zero date counts as no date.
  EXPECT_GE(lDocument->fDeliveryDateTime, lBefore);
  EXPECT_LE(lDocument->fDeliveryDateTime, lAfter);
}

TEST(PromoDocumentReader, LinesKeepEveryInputField) {
  // Gives each field a value of its own, so that a mix-up between two of them shows. RefLineId and
  // UsageLimitRule are sent in the discount but must come out empty. Promotion codes are read from
  // child elements of different names, and escaped characters arrive decoded.
  const std::string lLine =
      "<Line><Id>C1</Id><Type>Coupon</Type><Code>CT1</Code><Quantity>1</Quantity><Source>SCAN</Source>"
      "<Attrs><Attr Name=\"barcode\" Value=\"123&amp;4\"/></Attrs>"
      "<PromoDefinitionCodes><PromoDefinitionCode>PD1</PromoDefinitionCode><X>PD2</X></PromoDefinitionCodes>"
      "<Discounts><Discount><Id>7</Id><RefLineId>ignored</RefLineId><Campaign>CA</Campaign><Promo>SP</Promo>"
      "<PromoDefinition>PD1</PromoDefinition><ReasonCode>R1</ReasonCode><Description>Two &lt; three</Description>"
      "<Amount>0.5</Amount><AmountBeforeDiscount>2</AmountBeforeDiscount><Percentage>25</Percentage>"
      "<Source>HOST</Source><BasedOn>Base</BasedOn><BasedOnSpecificPriceList>PL</BasedOnSpecificPriceList>"
      "<BasedOnSpecificPrice>1.75</BasedOnSpecificPrice><UsageLimitRule>ignored</UsageLimitRule></Discount>"
      "</Discounts></Line>";
  const auto lDocument = Load(PromoDocumentXml(lLine));
  const kPromoDocumentLine& l = lDocument->fLines[0];
  EXPECT_EQ(l.Type(), "Coupon");
  EXPECT_TRUE(l.IsCouponLine());
  EXPECT_EQ(l.fSource, "SCAN");
  EXPECT_EQ(l.fAttributes.Values("barcode"), "123&4");
  EXPECT_EQ(l.fPromoDefinitionCodes, (std::vector<std::string>{"PD1", "PD2"}));
  ASSERT_EQ(l.fDiscounts.size(), 1u);
  const kPromoDocumentDiscount& d = *l.fDiscounts[0];
  EXPECT_EQ(d.fId, "7");
  EXPECT_EQ(d.fRefLineId, "");
  EXPECT_EQ(d.fCampaign, "CA");
  EXPECT_EQ(d.fSalesPromo, "SP");
  EXPECT_EQ(d.fReasonCode, "R1");
  EXPECT_EQ(d.fDescription, "Two < three");
  EXPECT_EQ(d.fPercentage.ToString(), "25");
  EXPECT_EQ(d.fBasedOn, "Base");
  EXPECT_EQ(d.fBasedOnSpecificPriceList, "PL");
  EXPECT_EQ(d.fBasedOnSpecificPrice.ToString(), "1.75");
  EXPECT_EQ(d.fUsageLimitRule, "");
}

}  // namespace
}  // namespace promoe
