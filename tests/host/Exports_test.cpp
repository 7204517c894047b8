/*
 * Calls the exported functions as a host does and checks return code, Result and ErrorText before
 * OPEN, after it, on bad input and from two threads at once. The fixture starts each test without
 * an instance, so a test that needs one calls OpenDefault first; the simulator then serves an
 * empty catalogue, and answers depend on the input alone. Basket, Line and Wrapped build that
 * input as text, and ExpectEnvelopeD holds the failure rule shared by the transaction calls.
 */
#include <gtest/gtest.h>

#include <iterator>
#include <pugixml.hpp>
#include <regex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "HostTestSupport.h"
#include "host/ResultEnvelope.h"

namespace promoe {
namespace {

using test::Call;
using test::CallResult;

// Header, lines, payments and benefits of a small basket; aLines goes inside Lines.
std::string Basket(const std::string& aLines) {
  // Both times are fixed, so that no part of the answer has to come from the clock and whole
  // answers can be compared as text.
  return "<PromoDocument><Header><Id>T1</Id><Store>S001</Store><DateTime>2026-03-14T10:00:00.000Z</DateTime>"
         "<DeliveryDateTime>2026-03-14T10:00:00.000Z</DeliveryDateTime>"
         "<LoyaltyCustomer><Code/></LoyaltyCustomer><Customer><Code/></Customer></Header><Lines>" +
         aLines + "</Lines><Payments/><Benefits/></PromoDocument>";
}

// The engine looks for the document as a child of the root element, whose own name is free: the
// tests use Request, R and Anything. A document that is itself the root is refused.
std::string Wrapped(const std::string& aDocument) { return "<Request>" + aDocument + "</Request>"; }

std::string Line(const std::string& aId, const std::string& aQuantity, const std::string& aPrice) {
  return "<Line><Id>" + aId + "</Id><Type>product</Type><Code>P" + aId + "</Code><Quantity>" + aQuantity +
         "</Quantity><UnitBasePrice>" + aPrice +
         "</UnitBasePrice><UnitSpecialPrice>0</UnitSpecialPrice>"
         "<NetAmount>0</NetAmount><Source>POS</Source></Line>";
}

// Only a part of the message has to match, but Result must be exactly the envelope built from the
// whole ErrorText, so the two outputs cannot tell different stories.
void ExpectEnvelopeD(const CallResult& aCall, const std::string& aMessagePart) {
  EXPECT_EQ(aCall.fReturnCode, -1);
  EXPECT_NE(aCall.fErrorText.find(aMessagePart), std::string::npos) << aCall.fErrorText;
  EXPECT_EQ(aCall.fResult, EnvelopeTransactionError(aCall.fErrorText, test::ApplicationLogFile()));
}

class ExportsTest : public test::HostFixture {};

TEST_F(ExportsTest, TransactionCallsBeforeOpenFailWithEnvelopeD) {
  struct Case {
    const char* fName;
    test::ExportFunction fFunction;
    std::string fInput;
  };
  // Each input is well-formed XML, so the failure comes from the missing instance and not from
  // parsing.
  const Case lCases[] = {
      {"APPLYPROMO", APPLYPROMO, Wrapped(Basket(Line("1", "1", "2")))},
      {"GETCUSTOMERPROMO", GETCUSTOMERPROMO, "<R><GetCustomerPromoDocument/></R>"},
      {"GETCUSTOMERPRICES", GETCUSTOMERPRICES, "<R><GetCustomerPricesDocument/></R>"},
      {"LOADEDDATA", LOADEDDATA, "<R/>"},
  };
  for (const Case& lCase : lCases) {
    SCOPED_TRACE(lCase.fName);
    ExpectEnvelopeD(Call(lCase.fFunction, lCase.fInput), "Promo engine not opened");
  }
}

TEST_F(ExportsTest, VersionAndCloseAnswerBeforeOpenAndReloadHasNothingToReload) {
  const CallResult lVersion = Call(VERSION, nullptr);
  EXPECT_EQ(lVersion.fReturnCode, 0);
  // regex_match covers the whole text: one word without blanks, then a date in digits, with
  // nothing before or after.
  EXPECT_TRUE(std::regex_match(lVersion.fResult, std::regex(R"(Version \S+ - \d\d/\d\d/\d{4})"))) << lVersion.fResult;
  EXPECT_TRUE(lVersion.fErrorTextNull);

  // With no instance there is nothing to close, yet this counts as success, and input that is not
  // XML does not matter.
  const CallResult lClose = Call(CLOSE, "ignored");
  EXPECT_EQ(lClose.fReturnCode, 0);
  EXPECT_TRUE(lClose.fResultNull);
  EXPECT_TRUE(lClose.fErrorTextNull);

  // RELOAD fails in the manner of a start call: the message is in Result and ErrorText stays NULL.
  // Input that is not XML still gets the "not opened" message, so the missing instance is what
  // gets reported.
  const CallResult lReload = Call(RELOAD, "not even XML");
  EXPECT_EQ(lReload.fReturnCode, -1);
  EXPECT_EQ(lReload.fResult,
            EnvelopeStartError("Promo engine not opened: call OPEN first", test::ApplicationLogFile()));
  EXPECT_TRUE(lReload.fErrorTextNull);
}

TEST_F(ExportsTest, EveryExportAcceptsNullArguments) {
  const test::ExportFunction lFunctions[] = {OPEN,  RELOAD,  APPLYPROMO, GETCUSTOMERPROMO, GETCUSTOMERPRICES,
                                             CLOSE, VERSION, LOADEDDATA};
  // Matched to lFunctions by index, so both lists must be changed together. Only CLOSE and VERSION
  // succeed, at positions 5 and 6; the others have no usable input or no instance.
  const int32_t lExpected[] = {-1, -1, -1, -1, -1, 0, 0, -1};
  for (size_t lIndex = 0; lIndex < std::size(lFunctions); ++lIndex) {
    SCOPED_TRACE(lIndex);
    EXPECT_EQ(lFunctions[lIndex](nullptr, nullptr, nullptr), lExpected[lIndex]);
  }
}

TEST_F(ExportsTest, BadTransactionInputFailsWithEnvelopeDAndLeavesTheInstanceUsable) {
  OpenDefault();
  struct Case {
    const char* fName;
    test::ExportFunction fFunction;
    const char* fInput;  // nullptr: NULL Input
    std::string fMessagePart;
  };
  // This text and the next are named variables because Case holds bare pointers: c_str() of a
  // temporary would dangle before the loop reads it.
  const std::string lCommaAmount = Wrapped(Basket(Line("1", "1,5", "2")));
  const std::string lNoHeader = "<R><PromoDocument><Lines/><Payments/><Benefits/></PromoDocument></R>";
  const Case lCases[] = {
      {"NULL input", APPLYPROMO, nullptr, "not well-formed"},
      {"empty input", APPLYPROMO, "", "not well-formed"},
      {"not well-formed", APPLYPROMO, "<R><PromoDocument></R>", "not well-formed"},
      {"no PromoDocument child", APPLYPROMO, "<R><Other/></R>", "PromoDocument not found"},
      {"PromoDocument as root", APPLYPROMO, "<PromoDocument><Header/></PromoDocument>", "PromoDocument not found"},
      {"unconvertible amount", APPLYPROMO, lCommaAmount.c_str(), "Error in processing node Quantity as currency.\r\n"},
      {"missing Header", APPLYPROMO, lNoHeader.c_str(), "Header"},
      {"customer promotions without its child", GETCUSTOMERPROMO, "<R><PromoDocument/></R>",
       "GetCustomerPromoDocument not found"},
      {"customer prices without its child", GETCUSTOMERPRICES, "<R/>", "GetCustomerPricesDocument not found"},
      {"loaded data, not XML", LOADEDDATA, "text", "not well-formed"},
  };
  for (const Case& lCase : lCases) {
    SCOPED_TRACE(lCase.fName);
    ExpectEnvelopeD(Call(lCase.fFunction, lCase.fInput), lCase.fMessagePart);
  }
  // The same instance has just refused all the inputs above; a valid basket must still be priced
  // without another OPEN.
  EXPECT_EQ(Call(APPLYPROMO, Wrapped(Basket(Line("1", "1", "2")))).fReturnCode, 0);
}

TEST_F(ExportsTest, ApplyPromoAnswersTheSavedDocumentOfASampleBasket) {
  OpenDefault();
  const std::string lBasket = test::ReadFile(test::ExamplesDirectory() / "baskets" / "reevaluated_basket.xml");
  ASSERT_FALSE(lBasket.empty());
  pugi::xml_document lInput;
  ASSERT_TRUE(lInput.load_string(lBasket.c_str()));
  std::ostringstream lWrapped;
  // Printing the document element alone leaves out an XML declaration, which would not be allowed
  // inside the wrapper element.
  lInput.document_element().print(lWrapped, "", pugi::format_raw);

  const CallResult lCall = Call(APPLYPROMO, Wrapped(lWrapped.str()));
  ASSERT_EQ(lCall.fReturnCode, 0) << lCall.fResult;
  EXPECT_TRUE(lCall.fErrorTextNull);
  pugi::xml_document lAnswer;
  ASSERT_TRUE(lAnswer.load_string(lCall.fResult.c_str()));
  const pugi::xml_node lDocument = lAnswer.child("PromoDocument");
  EXPECT_STREQ(lDocument.child("Header").child("Id").text().get(), "S003-T0011-000900");
  // The engine's own discount of the earlier evaluation is dropped and the net amount recomputed;
  // the engine's benefit goes, the host's stays.
  const pugi::xml_node lFirstLine = lDocument.child("Lines").child("Line");
  EXPECT_STREQ(lFirstLine.child("NetAmount").text().get(), "25.47");
  EXPECT_FALSE(lFirstLine.child("Discounts").child("Discount"));
  // The range of children has no size of its own, so the lines are counted by walking its
  // iterators. Three means that no line was lost or added.
  EXPECT_EQ(
      std::distance(lDocument.child("Lines").children("Line").begin(), lDocument.child("Lines").children("Line").end()),
      3);
  EXPECT_STREQ(lDocument.child("Benefits").child("Benefit").child("Source").text().get(), "WEB");
  EXPECT_FALSE(lDocument.child("Benefits").child("Benefit").next_sibling("Benefit"));
  // pugixml gives an empty node for a missing child, so this holds both for an empty PromosApplied
  // and for none at all.
  EXPECT_FALSE(lDocument.child("PromosApplied").child("Promotion"));
}

TEST_F(ExportsTest, CustomerCallsAndLoadedDataAnswerEmptyDocumentsOnAnEmptyCatalogue) {
  OpenDefault();
  const std::string lHeader =
      "<Header><Id>Q1</Id><Store>S001</Store><DateTime>2026-03-14T10:00:00.000Z</DateTime>"
      "<DeliveryDateTime>2026-03-14T10:00:00.000Z</DeliveryDateTime><LoyaltyCustomer><Code>L1</Code></LoyaltyCustomer>"
      "<Customer><Code/></Customer></Header>";
  struct Case {
    const char* fName;
    test::ExportFunction fFunction;
    std::string fInput;
    const char* fStart;
    const char* fEnd;
  };
  // With no promotion to apply, the product at 2.5 keeps a special price of 0, a net amount of 2.5
  // and an empty discount list. Only the start and end of each answer are fixed here, so the text
  // between them is free to vary.
  const Case lCases[] = {
      {"GETCUSTOMERPROMO", GETCUSTOMERPROMO,
       "<R><GetCustomerPromoDocument>" + lHeader + "<Lines/></GetCustomerPromoDocument></R>",
       "<GetCustomerPromoDocument><Header><Id>Q1</Id>",
       "<Coupon/><CouponBarCode/></Header><Lines/></GetCustomerPromoDocument>"},
      {"GETCUSTOMERPRICES", GETCUSTOMERPRICES,
       "<R><GetCustomerPricesDocument>" + lHeader +
           "<Products><Product><Id>1</Id><Code>P1</Code><UnitBasePrice>2.5</UnitBasePrice></Product></Products>"
           "</GetCustomerPricesDocument></R>",
       "<GetCustomerPricesDocument><Header><Id>Q1</Id>",
       "<Products><Product><Id>1</Id><Code>P1</Code><Attrs/><UnitBasePrice>2.5</UnitBasePrice><UnitSpecialPrice>0"
       "</UnitSpecialPrice><NetAmount>2.5</NetAmount><Discounts/></Product></Products></GetCustomerPricesDocument>"},
      {"LOADEDDATA", LOADEDDATA, "<Anything><x/></Anything>", "<LoadedDataDocument><Header><MorbelinHost>",
       "<LinkList/><CampaignList/><PromoDefinitionList/></LoadedDataDocument>"},
  };
  for (const Case& lCase : lCases) {
    SCOPED_TRACE(lCase.fName);
    const CallResult lCall = Call(lCase.fFunction, lCase.fInput);
    EXPECT_EQ(lCall.fReturnCode, 0);
    EXPECT_TRUE(lCall.fResult.starts_with(lCase.fStart)) << lCall.fResult;
    EXPECT_TRUE(lCall.fResult.ends_with(lCase.fEnd)) << lCall.fResult;
    // SimKeys passed this token to OPEN, so finding it in an answer would mean that it was given
    // out in clear.
    EXPECT_EQ(lCall.fResult.find(test::PlatformSimChildProcess::kToken), std::string::npos)
        << "the bearer token is shown masked";
  }
}

TEST_F(ExportsTest, TwoThreadsApplyingAtOnceGetTheSameAnswer) {
  OpenDefault();
  // The lines differ in kind: several pieces (3 at 2.5), a single one (1 at 9.99) and a return (-1
  // at 4).
  const std::string lInput = Wrapped(Basket(Line("1", "3", "2.5") + Line("2", "1", "9.99") + Line("3", "-1", "4")));
  // Taken before the threads start, so the answers are held against a call that ran alone; two
  // threads going wrong in the same way would still be noticed.
  const CallResult lReference = Call(APPLYPROMO, lInput);
  ASSERT_EQ(lReference.fReturnCode, 0) << lReference.fResult;

  constexpr int kCallsPerThread = 40;
  // Each thread appends to its own vector, and the main thread reads them only after the joins, so
  // no lock is needed.
  std::vector<std::string> lAnswers[2];
  std::vector<std::thread> lThreads;
  for (auto& lThreadAnswers : lAnswers)
    lThreads.emplace_back([&lInput, &lThreadAnswers] {
      // The threads only collect, 40 answers each; the checks wait for the main thread, where a
      // failed ASSERT can end the test.
      for (int lIndex = 0; lIndex < kCallsPerThread; ++lIndex)
        lThreadAnswers.push_back(Call(APPLYPROMO, lInput).fResult);
    });
  for (std::thread& lThread : lThreads) lThread.join();
  for (const auto& lThreadAnswers : lAnswers) {
    ASSERT_EQ(lThreadAnswers.size(), static_cast<size_t>(kCallsPerThread));
    for (const std::string& lAnswer : lThreadAnswers) EXPECT_EQ(lAnswer, lReference.fResult);
  }
}

}  // namespace
}  // namespace promoe
