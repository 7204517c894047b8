/*
 * Builds hostile XML texts, sends them through the exports and compares each answer with an exact
 * expectation. The small builders splice their arguments into the XML unescaped, so entity
 * references and deep nesting reach the parser as written. One table pairs each input with an
 * Expectation, a closure that judges the CallResult and may itself call an export to get the
 * answer it compares with. All rows run in turn on the one instance opened by SetUp, and an
 * ordinary basket is sent after each row to show that its answer has not changed. Time is measured
 * for each call, memory once over the whole table.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <fstream>
#include <functional>
#include <string>

#include "HostTestSupport.h"
#include "base/TextUtils.h"
#include "host/ResultEnvelope.h"

// What a careless or hostile host can send through the exports: each input answers -1 with a clear
// message or a correct answer, in bounded time and memory, and the instance answers as before
// afterwards.

namespace promoe {
namespace {

using test::Contains;

using test::Call;
using test::CallResult;
using Clock = std::chrono::steady_clock;

// Written to files that the hostile documents point at; finding it in an answer or a log would
// prove that such a file was read.
constexpr const char* kSecret = "TOP-SECRET-FILE-CONTENT";

// Reserves the full length first, so 100,000 repetitions are appended without reallocating.
std::string Repeat(const std::string& aText, size_t aTimes) {
  std::string lResult;
  lResult.reserve(aText.size() * aTimes);
  for (size_t i = 0; i < aTimes; ++i) lResult += aText;
  return lResult;
}

// 2026-03-14 is a Saturday, and the cases that expect WEEKEND-FRUIT-15 are priced at this date.
// aId is not escaped, so passing "&j;" puts an entity reference into the header.
std::string Header(const std::string& aId = "T-HOSTILE") {
  return "<Header><Id>" + aId +
         "</Id><Store>S001</Store><Channel>STORE</Channel><DateTime>2026-03-14T10:42:17.000</DateTime>"
         "<DeliveryDateTime>2026-03-14T10:42:17.000</DeliveryDateTime><LoyaltyCustomer><Code/></LoyaltyCustomer>"
         "<Customer><Code/></Customer></Header>";
}

// A sale line of the sample chain: 204410 is bananas (fresh fruit), 100231 milk (fresh dairy).
std::string Line(const std::string& aId, const std::string& aCode, const std::string& aQuantity,
                 const std::string& aPrice, const std::string& aInside = "") {
  // aInside lands between Code and Quantity, which lets a case add attributes or nested elements
  // to an otherwise ordinary line. NetAmount goes in as 0, so a different net amount in the answer
  // was calculated by the engine.
  return "<Line><Id>" + aId + "</Id><Type>product</Type><Code>" + aCode + "</Code>" + aInside + "<Quantity>" +
         aQuantity + "</Quantity><UnitBasePrice>" + aPrice +
         "</UnitBasePrice><UnitSpecialPrice>0</UnitSpecialPrice><NetAmount>0</NetAmount><Source>POS</Source></Line>";
}

// Ids run from 1 to aCount without repeats, because a document with two lines of one Id is
// refused.
std::string Lines(int aCount) {
  std::string lLines;
  for (int lId = 1; lId <= aCount; ++lId) lLines += Line(std::to_string(lId), "100231", "1", "1.09");
  return lLines;
}

// APPLYPROMO input: aProlog, then the wrapper holding aBefore and the PromoDocument of aLines.
std::u16string Apply(const std::string& aLines, const std::string& aBefore = "", const std::string& aProlog = "") {
  // XML allows a DOCTYPE only before the root element, hence the separate aProlog. aBefore becomes
  // a sibling of PromoDocument, outside the part that is priced.
  return Utf8ToUtf16(aProlog + "<R>" + aBefore + "<PromoDocument>" + Header() + "<Lines>" + aLines +
                     "</Lines><Payments/><Benefits/></PromoDocument></R>");
}

// Unlike a sale line, a product is sent with its NetAmount already equal to the price.
std::string Product(const std::string& aId, const std::string& aCode, const std::string& aPrice) {
  return "<Product><Id>" + aId + "</Id><Code>" + aCode + "</Code><UnitBasePrice>" + aPrice +
         "</UnitBasePrice><UnitSpecialPrice>0</UnitSpecialPrice><NetAmount>" + aPrice + "</NetAmount></Product>";
}

std::u16string Prices(const std::string& aProducts) {
  return Utf8ToUtf16("<R><GetCustomerPricesDocument>" + Header() + "<Products>" + aProducts +
                     "</Products></GetCustomerPricesDocument></R>");
}

// Ten levels of entities, each ten of the one below: 10^10 characters if anything expanded them.
std::string EntityBomb() {
  std::string lDoctype = "<!DOCTYPE R [<!ENTITY a \"aaaaaaaaaa\">";
  // Each name refers ten times to the letter before it: b is ten times "&a;", or 100 characters, c
  // is 1,000, and so on up to j. The subtraction gives an int, so the cast is needed to append a
  // letter.
  for (char lName = 'b'; lName <= 'j'; ++lName)
    lDoctype += std::string("<!ENTITY ") + lName + " \"" + Repeat(std::string("&") + char(lName - 1) + ";", 10) + "\">";
  return lDoctype + "]>";
}

// Peak resident memory of the process (VmHWM), in KiB.
int64_t PeakResidentKiB() {
  // The kernel keeps this figure as a high-water mark, so the difference of two readings shows how
  // far the peak rose in between, even if the memory has been released since. The text after the
  // six characters of "VmHWM:" is padding, the number and a unit; stoll skips the padding and
  // stops at the unit.
  std::ifstream lStatus("/proc/self/status");
  std::string lLine;
  while (std::getline(lStatus, lLine))
    if (lLine.starts_with("VmHWM:")) return std::stoll(lLine.substr(6));
  return 0;
}

using Expectation = std::function<void(const CallResult&)>;

// Envelope D whose message begins with aMessage.
Expectation Refused(const std::string& aMessage) {
  // Only the beginning of the message is fixed, since the rest may carry details such as a parser
  // position. The envelope is rebuilt from the message actually received, so the whole result is
  // still compared exactly. aMessage is captured by value because the closure outlives this call.
  return [aMessage](const CallResult& aCall) {
    EXPECT_EQ(aCall.fReturnCode, -1);
    EXPECT_TRUE(aCall.fErrorText.starts_with(aMessage)) << aCall.fErrorText;
    EXPECT_EQ(aCall.fResult, EnvelopeTransactionError(aCall.fErrorText, test::ApplicationLogFile()));
  };
}

// The answer of aEquivalent, a plain input that means what the hostile one must be taken to mean.
Expectation AnswersAs(test::ExportFunction aFunction, std::u16string aEquivalent) {
  // The equivalent input is sent when the expectation runs, after the hostile call and on the same
  // instance. If the equivalent itself fails, the ASSERT leaves the closure, as there is nothing
  // to compare with.
  return [aFunction, aEquivalent](const CallResult& aCall) {
    const CallResult lExpected = Call(aFunction, aEquivalent);
    ASSERT_EQ(lExpected.fReturnCode, 0) << lExpected.fResult;
    EXPECT_EQ(aCall.fReturnCode, 0) << aCall.fResult;
    EXPECT_EQ(aCall.fResult, lExpected.fResult);
  };
}

// aCheck sees an answer only when the call returned 0; otherwise the error text is reported and
// the check is skipped.
Expectation Answers(std::function<void(const std::string&)> aCheck) {
  return [aCheck](const CallResult& aCall) {
    ASSERT_EQ(aCall.fReturnCode, 0) << aCall.fErrorText;
    aCheck(aCall.fResult);
  };
}

// An instance of the sample chain serving S001 to S003.
class HostileInputTest : public test::HostFixture {
 protected:
  // The order matters: the base class prepares the temporary directory, and SimKeys needs a
  // running simulator to give its address. Waiting at the end keeps the reports of OPEN out of the
  // times and memory measured later. A failed ASSERT here keeps the test body from running.
  void SetUp() override {
    HostFixture::SetUp();
    StartSim(test::ExamplesDirectory() / "platform");
    const CallResult lOpen = Call(OPEN, test::ParametersXml(test::WithKey(SimKeys(), "Store", "S001;S002;S003")));
    ASSERT_EQ(lOpen.fReturnCode, 0) << lOpen.fResult;
    WaitForBackgroundWork();
  }
};

TEST_F(HostileInputTest, EachInputAnswersAClearRefusalOrACorrectAnswerAndTheInstanceAnswersAfterwards) {
  // The same secret is placed in a plain file, for the external entity, and in a DTD, for the
  // external subset. Both lie in the temporary directory of the test.
  const std::string lSecretFile = (fDirectory / "secret.txt").string();
  std::ofstream(lSecretFile) << kSecret;
  std::ofstream(fDirectory / "secret.dtd") << "<!ENTITY x \"" << kSecret << "\">";
  const std::string lMilk = Line("1", "100231", "6", "1.09");
  const std::string lBananas = Line("2", "204410", "1.235", "1.79");
  // A lone surrogate has no valid UTF-8 form, so the text is converted with a question mark, the
  // only one in the document, which is then overwritten in the UTF-16 result. The matching case
  // expects it to be read as U+FFFD, the bytes EF BF BD.
  std::u16string lLoneSurrogate = Apply(Line("1", "100231?", "6", "1.09"));
  lLoneSurrogate[lLoneSurrogate.find(u'?')] = 0xD800;
  const std::string lGrocery = test::SampleBasketInput("grocery.xml");
  const std::string kNotCurrency = "Error in processing node Quantity as currency.\r\n";

  struct Case {
    const char* fName;
    test::ExportFunction fFunction;
    std::u16string fInput;
    Expectation fExpect;
  };
  // The entity cases expect a reference to survive as literal text: "&j;" must give the same
  // answer as "&amp;j;". In the overflow case both factors are accepted as currency, and only
  // their product, 8.1 x 10^23, is refused, which is why its message names a formula and not a
  // node.
  const Case kCases[] = {
      {"not XML", APPLYPROMO, u"PromoDocument: 6 x milk", Refused("Input XML is not well-formed: ")},
      {"truncated", APPLYPROMO, Utf8ToUtf16(lGrocery.substr(0, lGrocery.size() / 2)),
       Refused("Input XML is not well-formed: ")},
      {"entity expansion", APPLYPROMO, Apply(Line("1", "&j;", "6", "1.09"), "", EntityBomb()),
       AnswersAs(APPLYPROMO, Apply(Line("1", "&amp;j;", "6", "1.09")))},
      {"external entity: no file is read", APPLYPROMO,
       Apply(Line("1", "&x;", "6", "1.09"), "", "<!DOCTYPE R [<!ENTITY x SYSTEM \"file://" + lSecretFile + "\">]>"),
       AnswersAs(APPLYPROMO, Apply(Line("1", "&amp;x;", "6", "1.09")))},
      {"external DTD: not read", APPLYPROMO,
       Apply(lMilk, "", "<!DOCTYPE R SYSTEM \"file://" + (fDirectory / "secret.dtd").string() + "\">"),
       AnswersAs(APPLYPROMO, Apply(lMilk))},
      {"100,000 levels of nesting beside the document", APPLYPROMO,
       Apply(lMilk + lBananas, Repeat("<X>", 100000) + Repeat("</X>", 100000)),
       AnswersAs(APPLYPROMO, Apply(lMilk + lBananas))},
      {"100,000 levels of nesting inside a line", APPLYPROMO,
       Apply(Line("1", "100231", "6", "1.09", Repeat("<X>", 100000) + Repeat("</X>", 100000)) + lBananas),
       AnswersAs(APPLYPROMO, Apply(lMilk + lBananas))},
      {"invalid UTF-16: a lone surrogate", APPLYPROMO, lLoneSurrogate,
       AnswersAs(APPLYPROMO, Apply(Line("1", "100231\xEF\xBF\xBD", "6", "1.09")))},
      {"huge document: an 8 MB attribute", APPLYPROMO,
       Apply(Line("1", "204410", "1", "1.79",
                  "<Attrs><Attr Name=\"Description\" Value=\"" + std::string(8 << 20, 'd') + "\"/></Attrs>")),
       Answers([](const std::string& aAnswer) {
         // The value of 8,388,608 characters must come back whole, and the line that carries it
         // must still get its discount.
         EXPECT_TRUE(Contains(aAnswer, std::string(8 << 20, 'd')));
         EXPECT_TRUE(Contains(aAnswer, "<PromoDefinition>WEEKEND-FRUIT-15</PromoDefinition>"));
       })},
      {"1e300", APPLYPROMO, Apply(Line("1", "100231", "1e300", "1.09")), Refused(kNotCurrency)},
      {"20 digits", APPLYPROMO, Apply(Line("1", "100231", "99999999999999999999", "1.09")), Refused(kNotCurrency)},
      {"NaN", APPLYPROMO, Apply(Line("1", "100231", "NaN", "1.09")), Refused(kNotCurrency)},
      {"INF", APPLYPROMO, Apply(Line("1", "100231", "6", "INF")),
       Refused("Error in processing node UnitBasePrice as currency.\r\n")},
      {"-Infinity", APPLYPROMO, Apply(Line("1", "100231", "-Infinity", "1.09")), Refused(kNotCurrency)},
      {"amounts whose product leaves the currency range", APPLYPROMO,
       Apply(Line("1", "204410", "900000000000", "900000000000")), Refused("Currency overflow in formula of ")},
      {"negative quantity: a return gets no discount", APPLYPROMO, Apply(Line("1", "204410", "-2", "1.79")),
       Answers([](const std::string& aAnswer) {
         // -2 x 1.79 = -3.58: the net amount keeps the sign of the quantity.
         EXPECT_TRUE(Contains(aAnswer,
                              "<Quantity>-2</Quantity><UnitBasePrice>1.79</UnitBasePrice>"
                              "<UnitSpecialPrice>0</UnitSpecialPrice><NetAmount>-3.58</NetAmount>"));
         EXPECT_FALSE(Contains(aAnswer, "<Discount>"));
       })},
      {"fractional quantity: 15% of 1.5 kg", APPLYPROMO, Apply(Line("1", "204410", "1.5", "1.79")),
       Answers([](const std::string& aAnswer) {
         // 1.5 x 1.79 = 2.685, and 15% of that is 0.40275, which the answer gives as 0.4. The
         // amount before the discount keeps its third decimal.
         EXPECT_TRUE(Contains(aAnswer,
                              "<PromoDefinition>WEEKEND-FRUIT-15</PromoDefinition><ReasonCode/>"
                              "<Description>Weekend fruit -15%</Description><Amount>0.4</Amount>"
                              "<AmountBeforeDiscount>2.685</AmountBeforeDiscount>"))
             << aAnswer;
       })},
      {"2,000 lines", APPLYPROMO, Apply(Lines(2000)), Answers([](const std::string& aAnswer) {
         // Counts the opening of each line in the answer, resuming one character after the last
         // hit, so a dropped or doubled line changes the total.
         size_t lLines = 0;
         for (size_t lAt = aAnswer.find("<Line><Id>"); lAt != std::string::npos;
              lAt = aAnswer.find("<Line><Id>", lAt + 1))
           ++lLines;
         EXPECT_EQ(lLines, 2000u);
         EXPECT_TRUE(Contains(aAnswer, "<PromoDefinition>DAIRY-4TH-050</PromoDefinition>"));
       })},
      {"two lines of one Id", APPLYPROMO, Apply(Line("1", "204410", "1", "1.79") + Line("1", "204410", "2", "1.79")),
       Refused("Error in processing node Id of line [1]: another line of the document has the same Id.\r\n")},
      {"customer prices: two products of one Id, each priced alone", GETCUSTOMERPRICES,
       Prices(Product("1", "204410", "1.79") + Product("1", "100231", "1.09")), Answers([](const std::string& aAnswer) {
         // Prices the same products under distinct Ids, then renames the second Id to 1. The
         // search text includes the product code to hit that product alone, and 10 is the length
         // of "<Id>2</Id>".
         const CallResult lDistinct =
             Call(GETCUSTOMERPRICES, Prices(Product("1", "204410", "1.79") + Product("2", "100231", "1.09")));
         std::string lExpected = lDistinct.fResult;
         lExpected.replace(lExpected.find("<Id>2</Id><Code>100231"), 10, "<Id>1</Id>");
         EXPECT_EQ(aAnswer, lExpected);
       })},
      {"customer prices: NaN", GETCUSTOMERPRICES, Prices(Product("1", "204410", "NaN")),
       Refused("Error in processing node UnitBasePrice as currency.\r\n")},
      {"customer promotions: entity expansion", GETCUSTOMERPROMO,
       Utf8ToUtf16(EntityBomb() + "<R><GetCustomerPromoDocument>" + Header("&j;") +
                   "<Lines/></GetCustomerPromoDocument></R>"),
       Answers([](const std::string& aAnswer) { EXPECT_TRUE(Contains(aAnswer, "<Id>&amp;j;</Id>")); })},
      {"loaded data: entity expansion", LOADEDDATA, Utf8ToUtf16(EntityBomb() + "<R>&j;</R>"),
       AnswersAs(LOADEDDATA, u"<R/>")},
  };
  const CallResult lBefore = Call(APPLYPROMO, lGrocery);
  ASSERT_EQ(lBefore.fReturnCode, 0) << lBefore.fResult;
  // Read after the table is built and one ordinary basket is priced, so the input texts and the
  // usual working memory already count in the starting peak. The limit at the end, 1024 x 1024
  // KiB, is 1 GiB of growth.
  const int64_t lPeakBefore = PeakResidentKiB();
  for (const Case& lCase : kCases) {
    SCOPED_TRACE(lCase.fName);
    const Clock::time_point lStart = Clock::now();
    const CallResult lCall = Call(lCase.fFunction, lCase.fInput);
    // The bound covers the hostile call alone; the expectation below may make a second call, which
    // is not timed.
    EXPECT_LT(Clock::now() - lStart, std::chrono::seconds(30));
    lCase.fExpect(lCall);
    EXPECT_FALSE(Contains(lCall.fResult, kSecret));
    // The ordinary basket must give the same text as before the table, so a row that left
    // something behind in the instance fails under its own name.
    const CallResult lAfter = Call(APPLYPROMO, lGrocery);
    EXPECT_EQ(lAfter.fReturnCode, 0);
    EXPECT_EQ(lAfter.fResult, lBefore.fResult);
  }
  // The 8 MB document is held a few times over (UTF-16 input, DOM, answer); an expanded entity or a
  // copy per nesting level would be gigabytes.
  EXPECT_LT(PeakResidentKiB() - lPeakBefore, 1024 * 1024);
  // Comes last because reading the logs drops the current instance, after which no basket could be
  // priced.
  EXPECT_FALSE(Contains(ReadInstanceLogs(), kSecret));
}

}  // namespace
}  // namespace promoe
