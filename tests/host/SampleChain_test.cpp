/*
 * Starts a simulated platform on the sample chain, opens the engine against it and sends an edited
 * sample basket through APPLYPROMO, then searches the answer text for the staff promotion.
 */
#include <gtest/gtest.h>

#include <string>

#include "HostTestSupport.h"
#include "instance/InstanceState.h"

namespace promoe {
namespace {

using test::Call;
using test::CallResult;
using test::Contains;
using test::ParametersXml;
using test::WithKey;

class SampleChainTest : public test::HostFixture {
 protected:
  void SetUp() override {
    HostFixture::SetUp();
    StartSim(test::ExamplesDirectory() / "platform");
    // As the sample Parameters have it.
    const test::ParameterKeys lKeys =
        WithKey(WithKey(SimKeys(), "Store", "S001;S002;S003"), "CumulativeLogicOnBenefit", "1");
    const CallResult lOpen = Call(OPEN, ParametersXml(lKeys));
    // A fatal failure in SetUp makes gtest skip the test body.
    ASSERT_EQ(lOpen.fReturnCode, 0) << lOpen.fResult;
  }
};

// Changes the first occurrence only; a missing aFrom fails the test, so an edited sample file
// cannot quietly leave the basket unchanged.
void Replace(std::string& aText, const std::string& aFrom, const std::string& aTo) {
  const size_t lAt = aText.find(aFrom);
  ASSERT_NE(lAt, std::string::npos) << aFrom;
  aText.replace(lAt, aFrom.size(), aTo);
}

// The staff discount needs a customer of the STAFF list, which the platform answers for at the till.
TEST_F(SampleChainTest, TheStaffDiscountAppliesToAMemberOfStaff) {
  std::string lBasket = test::ReadFile(test::ExamplesDirectory() / "baskets" / "grocery.xml");
  // An XML declaration may stand only at the start of a document, and the basket gets wrapped in
  // ApplyPromo below.
  Replace(lBasket, "<?xml version=\"1.0\" encoding=\"UTF-8\"?>", "");
  Replace(lBasket, "<Code>LC-0004711</Code>", "<Code></Code>");
  // Matches with the Customer element around it, as a bare empty Code could be found elsewhere
  // first.
  Replace(lBasket, "<Customer><Code></Code></Customer>", "<Customer><Code>C-10001</Code></Customer>");
  const CallResult lApply = Call(APPLYPROMO, "<ApplyPromo>" + lBasket + "</ApplyPromo>");
  ASSERT_EQ(lApply.fReturnCode, 0) << lApply.fResult;
  // One unbroken fragment ties source, definition and order to the same entry.
  EXPECT_TRUE(
      Contains(lApply.fResult, "<Source>PE</Source><PromoDefinition>STAFF-20</PromoDefinition><Order>1</Order>"))
      << lApply.fResult;
  EXPECT_TRUE(Contains(lApply.fResult, "<UsageLimitRule>RULE-STAFF</UsageLimitRule>")) << lApply.fResult;
}

}  // namespace
}  // namespace promoe
