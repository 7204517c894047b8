/*
 * Builds registration and application messages from one fixed subscription and one fixed time,
 * parses them back and compares the members. The parse keeps member order, so the tests pin the
 * order on the wire as well as the content. The two kinds differ in where the recipients go: under
 * the method name for a registration, inside the envelope for an application message.
 */
#include "push/WssMessages.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <regex>
#include <string>
#include <vector>

#include "base/DateTime.h"

namespace promoe {
namespace {

using Json = nlohmann::ordered_json;

// Names come in document order because ordered_json keeps it; plain nlohmann::json would sort them
// and the order checks would prove nothing.
std::vector<std::string> Keys(const Json& aObject) {
  std::vector<std::string> lKeys;
  for (const auto& [lKey, lValue] : aObject.items()) lKeys.push_back(lKey);
  return lKeys;
}

class WssMessagesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // fRecipients lists Another first and Area before Store, but S2 before S1: services and
    // attributes come out by name, values in the order they were added. The empty names leave
    // Another without attributes.
    fInfo.Add("PromoEngineReload", "Store", "S2");
    fInfo.Add("PromoEngineReload", "Store", "S1");
    fInfo.Add("PromoEngineReload", "Area", "Nörd");
    fInfo.Add("Another", "", "");
  }

  const DateTime fNow = DateTime::Encode({2026, 12, 12, 18, 15, 0, 123});
  kWssSubscriberInfo fInfo{"env1"};
  const Json fRecipients = Json::parse(R"({"container":"env1","services":[
      {"id":"Another","attributes":[]},
      {"id":"PromoEngineReload","attributes":[{"name":"Area","values":["Nörd"]},
                                              {"name":"Store","values":["S2","S1"]}]}]})");
};

TEST_F(WssMessagesTest, RegistrationHoldsTheEnvelopeThenTheRecipientsUnderTheMethod) {
  for (const std::string lMethod : {"WSregister", "WSderegister"}) {
    SCOPED_TRACE(lMethod);
    const std::string lText = RegistrationMessage(lMethod, fInfo, fNow);
    const Json lMessage = Json::parse(lText);
    EXPECT_EQ(Keys(lMessage), (std::vector<std::string>{"envelope", lMethod}));
    const Json& lEnvelope = lMessage["envelope"];
    EXPECT_EQ(Keys(lEnvelope), (std::vector<std::string>{"authtoken", "messageid", "recipients", "created", "expireon",
                                                         "deliveryconfirmation", "method"}));
    EXPECT_EQ(lEnvelope["authtoken"], "00000000-0000-0000-0000-000000000000");
    EXPECT_TRUE(std::regex_match(lEnvelope["messageid"].get<std::string>(),
                                 std::regex("[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}")));
    EXPECT_TRUE(lEnvelope["recipients"].is_null());
    EXPECT_EQ(lEnvelope["created"], "2026-12-12T18:15:00.123Z");
    // Two hours after fNow, with the milliseconds kept.
    EXPECT_EQ(lEnvelope["expireon"], "2026-12-12T20:15:00.123Z");
    EXPECT_EQ(lEnvelope["deliveryconfirmation"], true);
    EXPECT_EQ(lEnvelope["method"], lMethod);
    EXPECT_EQ(lMessage[lMethod], fRecipients);
    // Searches the raw text, since parsing turns the escape back into the letter.
    EXPECT_NE(lText.find(R"(N\u00f6rd)"), std::string::npos) << "characters above 127 go out as \\u escapes";
  }
}

TEST_F(WssMessagesTest, EachMessageGetsItsOwnId) {
  const Json lFirst = Json::parse(RegistrationMessage("WSregister", fInfo, fNow));
  const Json lSecond = Json::parse(RegistrationMessage("WSregister", fInfo, fNow));
  EXPECT_NE(lFirst["envelope"]["messageid"], lSecond["envelope"]["messageid"]);
}

TEST_F(WssMessagesTest, ApplicationMessageCarriesRecipientsInTheEnvelopeAndTheBodyUnderTheMethod) {
  const Json lMessage = Json::parse(ApplicationMessage(fInfo, "Ack", R"({"a":[1,"x"]})", 90, fNow));
  EXPECT_EQ(Keys(lMessage), (std::vector<std::string>{"envelope", "Ack"}));
  const Json& lEnvelope = lMessage["envelope"];
  EXPECT_EQ(Keys(lEnvelope), (std::vector<std::string>{"authtoken", "messageid", "created", "expireon",
                                                       "deliveryconfirmation", "method", "recipients"}));
  // The 90 is a lifetime in seconds: 18:15:00.123 plus 1 minute 30 gives 18:16:30.123.
  EXPECT_EQ(lEnvelope["expireon"], "2026-12-12T18:16:30.123Z");
  EXPECT_EQ(lEnvelope["method"], "Ack");
  EXPECT_EQ(lEnvelope["recipients"], fRecipients);
  // The body is embedded as JSON and not as a quoted string, which is why text that does not parse
  // is refused with an exception.
  EXPECT_EQ(lMessage["Ack"], Json::parse(R"({"a":[1,"x"]})"));
  EXPECT_THROW(ApplicationMessage(fInfo, "Ack", "{not json", 90, fNow), std::invalid_argument);
}

}  // namespace
}  // namespace promoe
