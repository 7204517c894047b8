/*
 * Sends customer promotion requests through LoadGetCustomerPromosDocument and checks the fields of
 * the document, the answer that SaveGetCustomerPromosDocument writes from it, or the message of
 * the failure. RequestXml supplies a header that is accepted as it stands, and each test adds its
 * own header elements and lines. A recurring point is which input is read leniently and which
 * stops the load.
 */
#include "document/CustomerPromosDocument.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "DocumentFiles.h"
#include "DocumentTestSupport.h"

namespace promoe {
namespace {

// A request with the given header tail (after the customers) and the given line entries.
std::string RequestXml(const std::string& aHeaderTail, const std::string& aLines = "") {
  return "<GetCustomerPromoDocument><Header><Id>Q1</Id><Store>S01</Store><Channel>POS</Channel>"
         "<DateTime>2026-03-14T10:30:00</DateTime><DeliveryDateTime>2026-03-15T08:00:00</DeliveryDateTime>"
         "<LoyaltyCustomer><Code>L7</Code><Attrs><Attr Name=\"CardStatus\" Value=\"ACTIVE\"/></Attrs></LoyaltyCustomer>"
         "<Customer><Code>C9</Code><Attrs><Attr Name=\"Segment\" Value=\"B2B\"/></Attrs></Customer>" +
         aHeaderTail + "</Header><Lines>" + aLines + "</Lines></GetCustomerPromoDocument>";
}

// aApplyLimit is a whole element, not a value: an empty text leaves the flag out of the line,
// which differs from sending an empty flag element.
std::string LineXml(const std::string& aCount, const std::string& aApplyLimit) {
  return "<Line><Id>1</Id><Count>" + aCount + "</Count>" + aApplyLimit + "</Line>";
}

class CustomerPromosDocument : public ::testing::Test {
 protected:
  // The answers end their times in Z while the requests carry no offset. Under UTC both show the
  // same clock time, so the expected text holds on a machine in another zone.
  test::ScopedTimeZone fZone{"UTC0"};
};

TEST_F(CustomerPromosDocument, AnswerEchoesTheRequestWithEveryElement) {
  // Sends variants that the answer must bring into one form. Item and Row entries come back as
  // UsageItemToIgnore and PromoToIgnore, and the empty Row is left out. True and 1 are written as
  // true, 0 as false, and 12.50 as 12.5. Language is sent after the customers but written before
  // the dates.
  const std::string lRequest = RequestXml(
      "<Language>pt</Language><Coupon>CPN-10</Coupon><CouponBarCode>B-1</CouponBarCode>"
      "<UsageItemsToIgnore><Item><Id>U1</Id></Item></UsageItemsToIgnore>"
      "<PromosToIgnore><Row><PromoDefinition>D1</PromoDefinition></Row><Row/></PromosToIgnore>",
      "<Line><Id>1</Id><Campaign>SC1</Campaign><CampaignDescription>Spring</CampaignDescription><Promo>SP1</Promo>"
      "<PromoDefinition>D2</PromoDefinition><PromoDefinitionDescription>Two for one</PromoDefinitionDescription>"
      "<ReceiptDescription>2x1</ReceiptDescription><Count>3</Count><UsageLimitRule>R1</UsageLimitRule>"
      "<ApplyLimit>True</ApplyLimit><ApplyLimitNr>1</ApplyLimitNr><RemainingNr>2</RemainingNr>"
      "<ApplyLimitDiscountAmount>false</ApplyLimitDiscountAmount><RemainingDiscountAmount>12.50</"
      "RemainingDiscountAmount>"
      "<ApplyLimitAmountBeforeDiscount>0</ApplyLimitAmountBeforeDiscount>"
      "<RemainingAmountBeforeDiscount>100</RemainingAmountBeforeDiscount></Line>");
  const auto lDocument = LoadGetCustomerPromosDocument(lRequest, /*aLoadPE=*/false);
  EXPECT_EQ(SaveGetCustomerPromosDocument(*lDocument), test::CompactXml(R"(
<GetCustomerPromoDocument>
  <Header>
    <Id>Q1</Id><Store>S01</Store><Channel>POS</Channel><Language>pt</Language>
    <DateTime>2026-03-14T10:30:00.000Z</DateTime><DeliveryDateTime>2026-03-15T08:00:00.000Z</DeliveryDateTime>
    <LoyaltyCustomer><Code>L7</Code><Attrs><Attr Name="CardStatus" Value="ACTIVE"/></Attrs></LoyaltyCustomer>
    <Customer><Code>C9</Code><Attrs><Attr Name="Segment" Value="B2B"/></Attrs></Customer>
    <UsageItemsToIgnore><UsageItemToIgnore><Id>U1</Id></UsageItemToIgnore></UsageItemsToIgnore>
    <PromosToIgnore><PromoToIgnore><PromoDefinition>D1</PromoDefinition><Promotion/></PromoToIgnore></PromosToIgnore>
    <Coupon>CPN-10</Coupon><CouponBarCode>B-1</CouponBarCode>
  </Header>
  <Lines>
    <Line>
      <Id>1</Id><Campaign>SC1</Campaign><CampaignDescription>Spring</CampaignDescription><Promo>SP1</Promo>
      <PromoDefinition>D2</PromoDefinition><PromoDefinitionDescription>Two for one</PromoDefinitionDescription>
      <ReceiptDescription>2x1</ReceiptDescription><Count>3</Count><UsageLimitRule>R1</UsageLimitRule>
      <ApplyLimit>true</ApplyLimit><ApplyLimitNr>true</ApplyLimitNr><RemainingNr>2</RemainingNr>
      <ApplyLimitDiscountAmount>false</ApplyLimitDiscountAmount><RemainingDiscountAmount>12.5</RemainingDiscountAmount>
      <ApplyLimitAmountBeforeDiscount>false</ApplyLimitAmountBeforeDiscount>
      <RemainingAmountBeforeDiscount>100</RemainingAmountBeforeDiscount>
    </Line>
  </Lines>
</GetCustomerPromoDocument>)"));
}

TEST_F(CustomerPromosDocument, RequestWithoutCouponIsAnsweredWithEmptyCouponElements) {
  const auto lDocument = LoadGetCustomerPromosDocument(RequestXml(""), /*aLoadPE=*/false);
  const std::string lAnswer = SaveGetCustomerPromosDocument(*lDocument);
  // Checked as one run of text, which fixes the order as well: the empty coupon elements close the
  // header, and a request without lines still gets an empty Lines element.
  EXPECT_NE(lAnswer.find("<PromosToIgnore/><Coupon/><CouponBarCode/></Header><Lines/>"), std::string::npos) << lAnswer;
}

TEST_F(CustomerPromosDocument, CountsReadLenientlyWhileFlagsMustConvert) {
  struct Case {
    const char* fName;
    std::string fLine;
    int32_t fCount;
    bool fApplyLimit;
  };
  // A count that is no whole 32-bit number gives 0 instead of an error: abc, an empty text, 2.5
  // and 4294967296, which is 2 to the power of 32. Blanks around a number are accepted, so " -2 "
  // reads as -2. The flag takes TRUE in capitals, and a number other than 0, such as 5, counts as
  // true.
  const Case kCases[] = {
      {"count 7, flag true", LineXml("7", "<ApplyLimit>TRUE</ApplyLimit>"), 7, true},
      {"count text reads 0", LineXml("abc", "<ApplyLimit>0</ApplyLimit>"), 0, false},
      {"count empty reads 0", LineXml("", ""), 0, false},
      {"count with a fraction reads 0", LineXml("2.5", ""), 0, false},
      {"count beyond 32 bits reads 0", LineXml("4294967296", ""), 0, false},
      {"negative count", LineXml(" -2 ", "<ApplyLimit>5</ApplyLimit>"), -2, true},
      {"flag absent reads false", "<Line><Id>1</Id></Line>", 0, false},
  };
  for (const Case& lCase : kCases) {
    SCOPED_TRACE(lCase.fName);
    const auto lDocument = LoadGetCustomerPromosDocument(RequestXml("", lCase.fLine), /*aLoadPE=*/false);
    ASSERT_EQ(lDocument->fLines.size(), 1u);
    EXPECT_EQ(lDocument->fLines[0]->fCount, lCase.fCount);
    EXPECT_EQ(lDocument->fLines[0]->fApplyLimit, lCase.fApplyLimit);
  }
}

TEST_F(CustomerPromosDocument, UnreadableRequestsFailWithTheirMessage) {
  struct Case {
    const char* fName;
    std::string fXml;
    std::string fMessage;
  };
  const std::string lRequest = RequestXml("");
  // An empty flag element fails, although a missing one reads as false. The case with the empty
  // date has no customers either, yet the date is what gets reported, so dates are read before the
  // customers are looked for; moving that check would change the message. The case without lines
  // is cut from a valid request just before its Lines element.
  const Case kCases[] = {
      {"flag that is no boolean", RequestXml("", LineXml("1", "<ApplyLimit>abc</ApplyLimit>")),
       "Error in processing node ApplyLimit as boolean.\r\n'abc' is not a valid boolean value"},
      {"empty flag", RequestXml("", LineXml("1", "<ApplyLimitNr/>")),
       "Error in processing node ApplyLimitNr as boolean."},
      {"other root", "<GetCustomerPricesDocument/>", "Root Node must be GetCustomerPromoDocument"},
      {"no lines", lRequest.substr(0, lRequest.find("<Lines>")) + "</GetCustomerPromoDocument>",
       "Node Lines not found in GetCustomerPromoDocument"},
      {"no customer",
       "<GetCustomerPromoDocument><Header><LoyaltyCustomer/></Header><Lines/></GetCustomerPromoDocument>",
       "Node Customer not found in Header"},
      {"empty date", "<GetCustomerPromoDocument><Header><DateTime/></Header><Lines/></GetCustomerPromoDocument>",
       "Error in processing node DateTime as datetime."},
      {"not XML", "<GetCustomerPromoDocument>", "not well-formed"},
  };
  for (const Case& lCase : kCases) {
    SCOPED_TRACE(lCase.fName);
    try {
      LoadGetCustomerPromosDocument(lCase.fXml, /*aLoadPE=*/false);
      // Reached only when the load succeeds. It records the failure and lets the loop go on to the
      // remaining cases.
      ADD_FAILURE() << "no failure";
    } catch (const std::runtime_error& e) {
      EXPECT_NE(std::string(e.what()).find(lCase.fMessage), std::string::npos) << e.what();
    }
  }
}

TEST_F(CustomerPromosDocument, MissingDatesReadAsTheTimeOfTheCall) {
  // The exact time read is unknown, so it is bracketed by two clock readings. The limits are
  // inclusive because the clock may not advance between the calls. Both dates are missing here and
  // both must fall in the bracket.
  const DateTime lBefore = DateTime::Now();
  const auto lDocument = LoadGetCustomerPromosDocument(
      "<GetCustomerPromoDocument><Header><LoyaltyCustomer/><Customer/></Header><Lines/></GetCustomerPromoDocument>",
      /*aLoadPE=*/false);
  const DateTime lAfter = DateTime::Now();
  for (const DateTime lValue : {lDocument->fDateTime, lDocument->fDeliveryDateTime}) {
    EXPECT_GE(lValue.Value(), lBefore.Value());
    EXPECT_LE(lValue.Value(), lAfter.Value());
  }
}

}  // namespace
}  // namespace promoe
