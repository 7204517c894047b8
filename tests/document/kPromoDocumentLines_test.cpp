/*
 * Checks how a document's list of lines finds, totals and views its lines, and how lines, applied
 * promotions and benefits are written as text or copied. The fixture turns short tables of texts
 * into lines owned by one list, and googletest builds that fixture anew for each test. Look-ups
 * are compared by address, so a copied line would fail them. Net amounts and engine ids need no
 * list and use lines built on the spot.
 */
#include "document/kPromoDocumentLines.h"

#include <gtest/gtest.h>

#include <set>
#include <stdexcept>

#include "document/kPromoDocumentBenefit.h"
#include "document/kPromoDocumentPromoApplied.h"

namespace promoe {
namespace {

// Quantity and amount are texts that Currency::Parse must accept, because Fill dereferences its
// result directly. A null barcode leaves the attribute out altogether instead of storing an empty
// one.
struct LineSpec {
  const char* id;
  const char* type;
  const char* code;
  const char* quantity;
  const char* netAmount;
  const char* barcode = nullptr;
};

class PromoDocumentLinesTest : public ::testing::Test {
 protected:
  // The list takes ownership of the lines in the order of the specs, so after one call fLines[0]
  // is the first spec.
  void Fill(std::initializer_list<LineSpec> aSpecs) {
    for (const LineSpec& s : aSpecs) {
      auto lLine = std::make_unique<kPromoDocumentLine>();
      lLine->fId = s.id;
      lLine->SetType(s.type);
      lLine->fCode = s.code;
      lLine->fQuantity = *Currency::Parse(s.quantity);
      lLine->fNetAmount = *Currency::Parse(s.netAmount);
      if (s.barcode) lLine->fAttributes.Add(std::string("barcode=") + s.barcode);
      fLines.Add(std::move(lLine));
    }
  }

  kPromoDocumentLines fLines;
};

// 38 characters is the length of a GUID in braces, 36 + 2. Each line is destroyed before the next
// is built, so an id derived from the object's address could repeat and leave fewer than 50 in the
// set.
TEST_F(PromoDocumentLinesTest, EveryLineObjectHasItsOwnEngineId) {
  std::set<std::string> lIds;
  for (int i = 0; i < 50; ++i) {
    kPromoDocumentLine lLine;
    EXPECT_EQ(lLine.fPEId.size(), 38u);
    EXPECT_EQ(lLine.fPEId.front(), '{');
    lIds.insert(lLine.fPEId);
  }
  EXPECT_EQ(lIds.size(), 50u);
}

// Two lines share id 1, and the look-up by id gives the first; the engine id still tells them
// apart.
TEST_F(PromoDocumentLinesTest, LookUpsGiveTheFirstMatchInDocumentOrder) {
  Fill({{"1", "product", "P1", "1", "2"},
        {"2", "Product", "P2", "2", "3"},
        {"1", "product", "P1", "3", "9"},
        {"4", "coupon", "P1", "1", "0"}});
  EXPECT_EQ(fLines.GetLineById("1"), &fLines[0]);
  EXPECT_EQ(fLines.GetLineById("9"), nullptr);
  EXPECT_EQ(fLines.GetLine(fLines[2].fPEId), &fLines[2]);
  EXPECT_EQ(fLines.GetLine("{00000000-0000-0000-0000-000000000000}"), nullptr);

  const kPromoDocumentLines lP1 = fLines.GetProductsLines("P1");
  EXPECT_FALSE(lP1.OwnsLines());
  ASSERT_EQ(lP1.Count(), 2u);
  EXPECT_EQ(&lP1[0], &fLines[0]);
  EXPECT_EQ(&lP1[1], &fLines[2]);
  // Product codes are matched by case, unlike line types: "Product" counts among the three product
  // lines below.
  EXPECT_EQ(fLines.GetProductsLines("p1").Count(), 0u);
  EXPECT_EQ(fLines.GetProductTypeLines().Count(), 3u);
}

// Only the two product lines count, whatever the case of their type: 2.5 + 3 = 5.5 and 1 + 2 = 3.
// The coupon's 100 and the service's 7 stay out.
TEST_F(PromoDocumentLinesTest, TotalsCountSaleLinesOnly) {
  Fill({{"1", "product", "P1", "1", "2.5"},
        {"2", "PRODUCT", "P2", "2", "3"},
        {"3", "coupon", "C", "1", "100"},
        {"4", "service", "S", "5", "7"}});
  EXPECT_EQ(fLines.GetTotalAmount().ToString(), "5.5");
  EXPECT_EQ(fLines.GetTotalQuantity().ToString(), "3");
}

// The unit amount is the net amount divided by the quantity, kept to four decimals: 10 / 3 gives
// 3.3333 and -3 / 2 gives -1.5. A quantity of zero gives a unit amount of zero instead of a
// division.
TEST_F(PromoDocumentLinesTest, ProductLineInfoGivesTheUnitNetAmount) {
  Fill({{"1", "product", "P1", "3", "10"}, {"2", "product", "P1", "0", "5"}, {"3", "product", "P1", "2", "-3"}});
  const std::vector<TProductLineInfo> lExpected = {{"1", Currency::FromInt(3), *Currency::Parse("3.3333")},
                                                   {"2", Currency(), Currency()},
                                                   {"3", Currency::FromInt(2), *Currency::Parse("-1.5")}};
  EXPECT_EQ(fLines.GetProductsLinesInfo("P1"), lExpected);
}

// For CT1 the product line is passed over despite its barcode, and so is the coupon line that has
// none; 333 then wins over the later 444. The coupon type is matched by case, and an unknown or
// empty one gives an empty text.
TEST_F(PromoDocumentLinesTest, CouponBarCodeComesFromTheFirstCouponLineOfThatType) {
  Fill({{"1", "product", "CT1", "1", "0", "111"},
        {"2", "Coupon", "CT1", "1", "0"},
        {"3", "COUPON", "CT1", "1", "0", "333"},
        {"4", "coupon", "CT1", "1", "0", "444"},
        {"5", "coupon", "CT2", "1", "0", "555"}});
  struct Case {
    const char* couponType;
    const char* barcode;
  };
  for (const Case& c : {Case{"CT1", "333"}, Case{"CT2", "555"}, Case{"ct1", ""}, Case{"", ""}}) {
    SCOPED_TRACE(c.couponType);
    EXPECT_EQ(fLines.GetCouponBarCodeWithSpecificCouponType(c.couponType), c.barcode);
  }
}

// An owning list accepts lines only by unique_ptr and a view only by reference; the other way
// round throws logic_error, which keeps a line from having two owners or none. A view may hold the
// same line twice, and clearing it leaves the document's line in place.
TEST_F(PromoDocumentLinesTest, ViewsAndOwningListsDoNotMix) {
  Fill({{"1", "product", "P1", "1", "2"}});
  kPromoDocumentLines lView = kPromoDocumentLines::View(&fLines);
  ASSERT_EQ(lView.Count(), 1u);
  EXPECT_THROW(lView.Add(std::make_unique<kPromoDocumentLine>()), std::logic_error);
  EXPECT_THROW(fLines.Add(lView[0]), std::logic_error);
  lView.Add(fLines[0]);
  EXPECT_EQ(lView.Count(), 2u);
  lView.Clear();
  EXPECT_EQ(fLines.Count(), 1u);
  EXPECT_EQ(kPromoDocumentLines::View(nullptr).Count(), 0u);
}

// Net amount is quantity times unit price, less each discount once per line and not per unit: 3 x
// 2.50 - 1.20 = 6.3. A special price of 0 means there is none. On a return the signs carry
// through: -1 x 4 - (-0.4) = -3.6.
TEST_F(PromoDocumentLinesTest, NetAmountUsesTheSpecialPriceWhenThereIsOne) {
  struct Case {
    const char* quantity;
    const char* basePrice;
    const char* specialPrice;
    std::vector<const char*> discounts;
    const char* netAmount;
  };
  const Case kCases[] = {
      {"3", "2.50", "0", {"1.20"}, "6.3"},
      {"3", "2.50", "1.99", {}, "5.97"},
      {"2", "10", "0", {"1.5", "2.25"}, "16.25"},
      {"-1", "4", "0", {"-0.4"}, "-3.6"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.netAmount);
    kPromoDocumentLine lLine;
    lLine.fQuantity = *Currency::Parse(c.quantity);
    lLine.fUnitBasePrice = *Currency::Parse(c.basePrice);
    lLine.fUnitSpecialPrice = *Currency::Parse(c.specialPrice);
    for (const char* lAmount : c.discounts) {
      lLine.fDiscounts.push_back(std::make_unique<kPromoDocumentDiscount>());
      lLine.fDiscounts.back()->fAmount = *Currency::Parse(lAmount);
    }
    lLine.CalcNetAmount();
    EXPECT_EQ(lLine.fNetAmount.ToString(), c.netAmount);
  }
}

// The id holds a "|" to show that it is written as it stands. The first applied promotion leaves
// its source unset and is traced as PE, while the second leaves its amounts unset and is traced
// with 0.
TEST_F(PromoDocumentLinesTest, TextForms) {
  Fill({{"A1|2", "product", "P1", "1", "4.5"}, {"B", "coupon", "C", "1", "0"}});
  fLines[0].fRefId = "A1";
  fLines[0].fQuantityToInvolve = *Currency::Parse("0.5");
  fLines[0].fDiscounts.push_back(std::make_unique<kPromoDocumentDiscount>());
  fLines[0].fDiscounts[0]->fPromoDefinition = "PD1";
  fLines[0].fDiscounts[0]->fAmount = *Currency::Parse("0.5");
  fLines[0].fDiscounts[0]->fAmountBeforeDiscount = Currency::FromInt(5);
  EXPECT_EQ(fLines.ToString(),
            "\r\nId [A1|2] Product [P1] Price [4.5] Qty [1] QtyToInvolve [0.5]\r\n"
            "Id [B] Product [C] Price [0] Qty [1] QtyToInvolve [0]\r\n");
  EXPECT_EQ(fLines[0].LogLineDiscounts(),
            "Line Id=A1|2 RefId=A1 Code=P1 Qty=1\r\n  Promo=PD1 DiscountAmount=0.5 AmountBeforeDiscount=5\r\n");

  kPromoDocumentPromosApplied lApplied;
  lApplied.push_back(std::make_unique<kPromoDocumentPromoApplied>());
  lApplied[0]->fPromoDefinition = "PD1";
  lApplied[0]->fDiscountAmount = *Currency::Parse("1.5");
  lApplied[0]->fAmountBeforeDiscount = Currency::FromInt(15);
  lApplied.push_back(std::make_unique<kPromoDocumentPromoApplied>());
  lApplied[1]->fPromoDefinition = "PD2";
  lApplied[1]->fSource = "POS";
  std::string lText;
  AppendTraceText(lText, TracePromosApplied{lApplied});
  EXPECT_EQ(lText,
            " PROMO [PD1] Source [PE] Discount Amount [1.5] Amount Before Discount [15];  PROMO [PD2] Source [POS] "
            "Discount Amount [0] Amount Before Discount [0]; ");
}

// Commas, spaces and quotes are what a comma-separated text has to quote or split on, so a copy
// passing through one could alter these entries. "Empty=" checks that a name without a value
// survives as well.
TEST(kPromoDocumentBenefit, CopyKeepsAttributesThatACommaTextWouldMangle) {
  kPromoDocumentBenefit lSource;
  lSource.fType = "LoyaltyPoints";
  lSource.fSource = "PE";
  lSource.fAttributes.Add("Lines=\"1,2\",3");
  lSource.fAttributes.Add("Message=Two words, one \"quote\"");
  lSource.fAttributes.Add("Empty=");
  const kPromoDocumentBenefit lCopy(lSource);
  EXPECT_EQ(lCopy.fAttributes, lSource.fAttributes);
  EXPECT_EQ(lCopy.fType, "LoyaltyPoints");
  EXPECT_EQ(lCopy.fSource, "PE");
}

}  // namespace
}  // namespace promoe
