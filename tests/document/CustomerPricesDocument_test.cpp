/*
 * Loads customer price requests built as XML text and checks the document read from them, the
 * answer written back and the messages of refused requests. The three text helpers nest: discounts
 * go into a product, products into a request, and the request goes to
 * LoadGetCustomerPricesDocument. The load flag decides whether discounts whose source is PE
 * survive, and that in turn changes the net amount.
 */
#include "document/CustomerPricesDocument.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "DocumentFiles.h"
#include "DocumentTestSupport.h"

namespace promoe {
namespace {

// aHeaderTail lands inside the Header, after both customers, so a test can add a language, coupons
// or document discounts. Both customers are in the fixed part, since a request without them is
// refused.
std::string RequestXml(const std::string& aProducts, const std::string& aHeaderTail = "") {
  return "<GetCustomerPricesDocument><Header><Id>Q2</Id><Store>S01</Store><Channel>POS</Channel>"
         "<DateTime>2026-03-14T10:30:00</DateTime><DeliveryDateTime>2026-03-14T10:30:00</DeliveryDateTime>"
         "<LoyaltyCustomer><Code>L7</Code><Attrs><Attr Name=\"Tier\" Value=\"Gold\"/></Attrs></LoyaltyCustomer>"
         "<Customer><Code>C9</Code><Attrs><Attr Name=\"Segment\" Value=\"B2B\"/></Attrs></Customer>" +
         aHeaderTail + "</Header><Products>" + aProducts + "</Products></GetCustomerPricesDocument>";
}

// The texts go in as they are, without escaping or checks, so a case can send an empty amount or
// one that cannot be read, such as 9,99.
std::string ProductXml(const std::string& aBasePrice, const std::string& aSpecialPrice, const std::string& aNetAmount,
                       const std::string& aDiscounts = "") {
  return "<Product><Id>1</Id><Code>P1</Code><UnitBasePrice>" + aBasePrice + "</UnitBasePrice><UnitSpecialPrice>" +
         aSpecialPrice + "</UnitSpecialPrice><NetAmount>" + aNetAmount + "</NetAmount><Discounts>" + aDiscounts +
         "</Discounts></Product>";
}

// BasedOnSpecificPrice carries abc on purpose: the request still loads and the answer writes 0 for
// it. UnitBasePrice is stricter and fails on text that is no number.
std::string DiscountXml(const std::string& aAmount, const std::string& aSource) {
  return "<Discount><Id>D1</Id><PromoDefinition>H1</PromoDefinition><Amount>" + aAmount + "</Amount><Source>" +
         aSource + "</Source><BasedOnSpecificPrice>abc</BasedOnSpecificPrice></Discount>";
}

class CustomerPricesDocument : public ::testing::Test {
 protected:
  // Set before each test body and put back after it. The expected answer has Z times equal to the
  // times sent without an offset, so it must not depend on the zone of the machine.
  test::ScopedTimeZone fZone{"UTC0"};
};

TEST_F(CustomerPricesDocument, NetAmountIsRecomputedFromPriceAndKeptDiscounts) {
  struct Case {
    const char* fName;
    std::string fProduct;
    bool fLoadPE;
    const char* fNetAmount;
    size_t fDiscounts;
  };
  // The net amount is the unit price less the discounts that were kept. A POS discount of 2.5 on
  // 10 leaves 7.5. A PE discount of 3 is dropped by default, which gives back 10 although 7 was
  // sent, and with fLoadPE it stays and gives 7. A special price of 0 means the base price counts;
  // 8 replaces the base price of 10.
  const Case kCases[] = {
      {"no discount: the NetAmount sent is not used", ProductXml("10", "0", "99"), false, "10", 0},
      {"special price", ProductXml("10", "8", ""), false, "8", 0},
      {"host discount stays and lowers the amount", ProductXml("10", "0", "10", DiscountXml("2.5", "POS")), false,
       "7.5", 1},
      {"engine discount is dropped", ProductXml("10", "0", "7", DiscountXml("3", "PE")), false, "10", 0},
      {"engine discount kept on request", ProductXml("10", "0", "7", DiscountXml("3", "PE")), true, "7", 1},
  };
  for (const Case& lCase : kCases) {
    SCOPED_TRACE(lCase.fName);
    const auto lDocument = LoadGetCustomerPricesDocument(RequestXml(lCase.fProduct), lCase.fLoadPE);
    ASSERT_EQ(lDocument->fLines.Count(), 1u);
    const kPromoDocumentLine& lLine = lDocument->fLines[0];
    EXPECT_EQ(lLine.fNetAmount, *Currency::Parse(lCase.fNetAmount));
    EXPECT_EQ(lLine.fDiscounts.size(), lCase.fDiscounts);
    EXPECT_EQ(lLine.Type(), "product");
    // The product entry has no quantity element; each product is read as a line of one unit, so
    // unit price and line price are the same here.
    EXPECT_EQ(lLine.fQuantity, Currency::FromInt(1));
    EXPECT_EQ(lLine.fRefId, "");
  }
}

// Coupon, bar code and the header discount of 5 are read into the document but do not appear in
// the answer, nor does the 5 lower the product: 10 - 1.5 - 1 = 7.5. The two product discounts
// share an Id and a definition and are still written as two entries.
TEST_F(CustomerPricesDocument, AnswerWritesProductsAndTheirDiscountsWithoutDocumentParts) {
  const std::string lRequest =
      RequestXml(ProductXml("10", "0", "", DiscountXml("1.5", "POS") + DiscountXml("1", "POS")),
                 "<Language>pt</Language><Coupon>CPN</Coupon><CouponBarCode>B-1</CouponBarCode>"
                 "<Discounts><Discount><Amount>5</Amount><Source>POS</Source></Discount></Discounts>");
  const auto lDocument = LoadGetCustomerPricesDocument(lRequest, /*aLoadPE=*/false);
  EXPECT_EQ(lDocument->fCouponTypeCode, "CPN");
  EXPECT_EQ(lDocument->fCouponBarCode, "B-1");
  EXPECT_EQ(lDocument->fDiscounts.size(), 1u);
  EXPECT_EQ(SaveGetCustomerPricesDocument(*lDocument), test::CompactXml(R"(
<GetCustomerPricesDocument>
  <Header>
    <Id>Q2</Id><Store>S01</Store><Channel>POS</Channel><Language>pt</Language>
    <DateTime>2026-03-14T10:30:00.000Z</DateTime><DeliveryDateTime>2026-03-14T10:30:00.000Z</DeliveryDateTime>
    <LoyaltyCustomer><Code>L7</Code><Attrs><Attr Name="Tier" Value="Gold"/></Attrs></LoyaltyCustomer>
    <Customer><Code>C9</Code><Attrs><Attr Name="Segment" Value="B2B"/></Attrs></Customer>
    <UsageItemsToIgnore/><PromosToIgnore/>
  </Header>
  <Products>
    <Product>
      <Id>1</Id><Code>P1</Code><Attrs/><UnitBasePrice>10</UnitBasePrice><UnitSpecialPrice>0</UnitSpecialPrice>
      <NetAmount>7.5</NetAmount>
      <Discounts>
        <Discount><Id>D1</Id><Campaign/><Promo/><PromoDefinition>H1</PromoDefinition><ReasonCode/><Description/>
          <Amount>1.5</Amount><AmountBeforeDiscount>0</AmountBeforeDiscount><Percentage>0</Percentage><Source>POS</Source>
          <BasedOn/><BasedOnSpecificPriceList/><BasedOnSpecificPrice>0</BasedOnSpecificPrice><UsageLimitRule/>
          <UsageLimitRuleCouponType/><UsageLimitRuleCouponBarcode/></Discount>
        <Discount><Id>D1</Id><Campaign/><Promo/><PromoDefinition>H1</PromoDefinition><ReasonCode/><Description/>
          <Amount>1</Amount><AmountBeforeDiscount>0</AmountBeforeDiscount><Percentage>0</Percentage><Source>POS</Source>
          <BasedOn/><BasedOnSpecificPriceList/><BasedOnSpecificPrice>0</BasedOnSpecificPrice><UsageLimitRule/>
          <UsageLimitRuleCouponType/><UsageLimitRuleCouponBarcode/></Discount>
      </Discounts>
    </Product>
  </Products>
</GetCustomerPricesDocument>)"));
}

TEST_F(CustomerPricesDocument, UnreadableRequestsFailWithTheirMessage) {
  struct Case {
    const char* fName;
    std::string fXml;
    std::string fMessage;
  };
  const std::string lRequest = RequestXml("");
  // The case without products cuts a valid request just before its Products element and closes the
  // root again, so the missing element is the only thing wrong with it.
  const Case kCases[] = {
      {"a PromoDocument", "<PromoDocument><Header/></PromoDocument>", "Root Node must be GetCustomerPricesDocument"},
      {"no products", lRequest.substr(0, lRequest.find("<Products>")) + "</GetCustomerPricesDocument>",
       "Node Products not found in GetCustomerPricesDocument"},
      {"price with a comma", RequestXml(ProductXml("9,99", "0", "")),
       "Error in processing node UnitBasePrice as currency.\r\n'9,99' is not a valid decimal number"},
      {"no loyalty customer", "<GetCustomerPricesDocument><Header/><Products/></GetCustomerPricesDocument>",
       "Node LoyaltyCustomer not found in Header"},
  };
  for (const Case& lCase : kCases) {
    SCOPED_TRACE(lCase.fName);
    try {
      LoadGetCustomerPricesDocument(lCase.fXml, /*aLoadPE=*/false);
      ADD_FAILURE() << "no failure";
    } catch (const std::runtime_error& e) {
      // Looks for the message inside the exception text rather than comparing the whole, so text
      // around it does not matter.
      EXPECT_NE(std::string(e.what()).find(lCase.fMessage), std::string::npos) << e.what();
    }
  }
}

}  // namespace
}  // namespace promoe
