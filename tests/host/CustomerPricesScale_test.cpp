#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "HostTestSupport.h"

namespace promoe {
namespace {

using test::Call;
using test::CallResult;
using test::ParametersXml;
using test::WithKey;

// The sample request of examples/requests with its three products repeated to aProducts, each with an
// Id of its own: product n is the sample's product n % 3. The loyalty customer is one who has had the
// welcome discount: its benefit on the whole request would otherwise, strictly not cumulative, leave the
// copies after the first few nothing of their own.
std::string RepeatedProducts(int aProducts) {
  std::string lSample = test::SampleRequestInput("customer_prices.xml");
  const std::string kCustomer = "<Code>LC-0001234</Code>";
  lSample.replace(lSample.find(kCustomer), kCustomer.size(), "<Code>LC-0004711</Code>");
  const size_t lFirst = lSample.find("<Product>");
  const size_t lEnd = lSample.find("</Products>");
  std::string lProducts[3];
  size_t lAt = lFirst;
  for (std::string& lProduct : lProducts) {
    const size_t lClose = lSample.find("</Product>", lAt) + std::string("</Product>").size();
    lProduct = lSample.substr(lAt, lClose - lAt);
    lAt = lSample.find("<Product>", lClose);
  }
  std::string lInput = lSample.substr(0, lFirst);
  for (int i = 0; i < aProducts; ++i) {
    const std::string& lProduct = lProducts[i % 3];
    const size_t lIdEnd = lProduct.find("</Id>");
    lInput += "<Product><Id>" + std::to_string(i + 1) + lProduct.substr(lIdEnd);
  }
  return lInput + lSample.substr(lEnd);
}

// The answer's products: Id, code and the promotions of their discounts.
struct AnsweredProduct {
  std::string fId;
  std::string fCode;
  std::string fDiscounts;
};

// The text between aOpen and aClose from aFrom on; aFrom moves past aClose.
std::string Between(const std::string& aText, const std::string& aOpen, const std::string& aClose, size_t& aFrom) {
  const size_t lStart = aText.find(aOpen, aFrom) + aOpen.size();
  const size_t lEnd = aText.find(aClose, lStart);
  aFrom = lEnd + aClose.size();
  return aText.substr(lStart, lEnd - lStart);
}

std::vector<AnsweredProduct> AnsweredProducts(const std::string& aAnswer) {
  std::vector<AnsweredProduct> lProducts;
  for (size_t lAt = aAnswer.find("<Product>"); lAt != std::string::npos; lAt = aAnswer.find("<Product>", lAt)) {
    const std::string lBody = Between(aAnswer, "<Product>", "</Product>", lAt);
    size_t lIn = 0;
    AnsweredProduct& lProduct = lProducts.emplace_back();
    lProduct.fId = Between(lBody, "<Id>", "</Id>", lIn);
    lProduct.fCode = Between(lBody, "<Code>", "</Code>", lIn);
    for (size_t lPromo = lBody.find("<PromoDefinition>", lIn); lPromo != std::string::npos;
         lPromo = lBody.find("<PromoDefinition>", lPromo))
      lProduct.fDiscounts += Between(lBody, "<PromoDefinition>", "</PromoDefinition>", lPromo) + " ";
  }
  return lProducts;
}

// Instrumented code runs several times slower; the release run is the one that tells linear from not.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
constexpr bool kSanitized = true;
#else
constexpr bool kSanitized = false;
#endif

class CustomerPricesScaleTest : public test::HostFixture {};

// A request of many products costs in proportion to its products, and each product still gets what
// its own line earns: every copy of the T-shirt (39.90) meets the 5% off everything but electrical
// from 30 by itself.
// With the cumulative logic on benefits, every benefit filtered the lines of the whole request: 20,000
// products took 15 s.
TEST_F(CustomerPricesScaleTest, ManyProductsAreEachPricedInLinearTime) {
  StartSim(test::ExamplesDirectory() / "platform");
  for (const char* lCumulativeLogicOnBenefit : {"0", "1"}) {
    SCOPED_TRACE(std::string("CumulativeLogicOnBenefit ") + lCumulativeLogicOnBenefit);
    const test::ParameterKeys lKeys =
        WithKey(WithKey(WithKey(SimKeys(), "Store", "S001;S002;S003"), "EngineTrace", "off"),
                "CumulativeLogicOnBenefit", lCumulativeLogicOnBenefit);
    ASSERT_EQ(Call(OPEN, ParametersXml(lKeys)).fReturnCode, 0);
    const CallResult lSample = Call(GETCUSTOMERPRICES, RepeatedProducts(3));
    ASSERT_EQ(lSample.fReturnCode, 0) << lSample.fResult;
    const std::vector<AnsweredProduct> lAlone = AnsweredProducts(lSample.fResult);
    ASSERT_EQ(lAlone.size(), 3u);
    ASSERT_EQ(lAlone[0].fCode, "TSH-0451-M");
    ASSERT_NE(lAlone[0].fDiscounts.find("NOT-ELECTRICAL-5"), std::string::npos) << lAlone[0].fDiscounts;

    constexpr int kProducts = kSanitized ? 10000 : 50000;
    const std::string lRequest = RepeatedProducts(kProducts);
    const auto lStart = std::chrono::steady_clock::now();
    const CallResult lMany = Call(GETCUSTOMERPRICES, lRequest);
    const auto lElapsed = std::chrono::steady_clock::now() - lStart;
    ASSERT_EQ(lMany.fReturnCode, 0);
    const std::vector<AnsweredProduct> lProducts = AnsweredProducts(lMany.fResult);
    ASSERT_EQ(lProducts.size(), static_cast<size_t>(kProducts));
    int lWrong = 0;
    for (int i = 0; i < kProducts && lWrong < 3; ++i) {
      const AnsweredProduct& lProduct = lProducts[i];
      const bool lRight = lProduct.fId == std::to_string(i + 1) && lProduct.fCode == lAlone[i % 3].fCode &&
                          (i % 3 != 0 || lProduct.fDiscounts.find("NOT-ELECTRICAL-5") != std::string::npos);
      if (!lRight) {
        ++lWrong;
        ADD_FAILURE() << "product " << i + 1 << ": " << lProduct.fId << " " << lProduct.fCode << " "
                      << lProduct.fDiscounts;
      }
    }
    // Only a hang fails here: with an index of the lines made per product this took about a minute
    // (20,000 products 8.5 s); linear, about 2 s.
    EXPECT_LT(lElapsed, std::chrono::seconds(30));
  }
}

}  // namespace
}  // namespace promoe
