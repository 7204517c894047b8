/*
 * Adds services, attributes and values to a subscription and checks what is kept, then what its
 * signature is made of. The signature test rebuilds the digest by hand, level by level, and the
 * last test shows which changes alter it. The two parts depend on each other: an addition that is
 * dropped as a duplicate must leave the signature as it was.
 */
#include "push/kWssSubscriberInfo.h"

#include <gtest/gtest.h>
#include <openssl/evp.h>

#include <functional>
#include <string>
#include <vector>

namespace promoe {
namespace {

// Gives the digest as upper-case hex without separators. The case matters, because the hex text of
// one level is itself input to the next.
std::string Md5(const std::string& aText) {
  unsigned char lDigest[EVP_MAX_MD_SIZE];
  unsigned int lLength = 0;
  EVP_Digest(aText.data(), aText.size(), lDigest, &lLength, EVP_md5(), nullptr);
  std::string lHex;
  // Two digits and the terminating null; the format pads, so the byte 10 becomes "0A".
  char lByte[3];
  for (unsigned int i = 0; i < lLength; ++i) {
    std::snprintf(lByte, sizeof lByte, "%02X", lDigest[i]);
    lHex += lByte;
  }
  return lHex;
}

TEST(kWssSubscriberInfoTest, AddKeepsEachValueOnceWhateverItsCaseAndSkipsEmptyNamesAndValues) {
  struct Case {
    const char* fName;
    std::vector<std::vector<std::string>> fAdds;  // service, attribute, value
    std::vector<std::string> fExpectedValues;     // of service "S", attribute "Store"
    size_t fExpectedAttributes;
  };
  // The first spelling wins: a1 followed by A1 keeps a1. Case is also ignored outside ASCII, so
  // été and ÉTÉ are one value.
  const Case lCases[] = {
      {"value added twice", {{"S", "Store", "A1"}, {"S", "Store", "A1"}}, {"A1"}, 1},
      {"same value in other case", {{"S", "Store", "a1"}, {"S", "Store", "A1"}}, {"a1"}, 1},
      {"non-ASCII letter in other case", {{"S", "Store", "été"}, {"S", "Store", "ÉTÉ"}}, {"été"}, 1},
      {"values kept in insertion order", {{"S", "Store", "B"}, {"S", "Store", "A"}}, {"B", "A"}, 1},
      {"empty value adds no attribute", {{"S", "Store", ""}}, {}, 0},
      {"empty name adds no attribute", {{"S", "", "A1"}}, {}, 0},
  };
  for (const Case& lCase : lCases) {
    SCOPED_TRACE(lCase.fName);
    kWssSubscriberInfo lInfo("env1");
    for (const auto& lAdd : lCase.fAdds) lInfo.Add(lAdd[0], lAdd[1], lAdd[2]);
    // The service is there even when its attribute was skipped, which is how a service without
    // attributes is subscribed.
    ASSERT_EQ(lInfo.Services().size(), 1u);
    const kWssService& lService = lInfo.Services().at("S");
    EXPECT_EQ(lService.fId, "S");
    ASSERT_EQ(lService.fAttributes.size(), lCase.fExpectedAttributes);
    if (lCase.fExpectedAttributes > 0) {
      EXPECT_EQ(lService.fAttributes.at("Store").fValues, lCase.fExpectedValues);
    }
  }
}

TEST(kWssSubscriberInfoTest, SignatureDigestsContainerServicesAttributesAndValuesInThreeLevels) {
  kWssSubscriberInfo lInfo("env1");
  lInfo.Add("Svc", "Store", "S1");
  lInfo.Add("Svc", "Store", "S2");
  lInfo.Add("Svc", "Area", "North");
  // Area was added last but is digested first, so attributes go by name while values keep their
  // order. Each value ends in CR LF, the last one too.
  const std::string lArea = Md5("Area|North\r\n");
  const std::string lStore = Md5("Store|S1\r\nS2\r\n");
  EXPECT_EQ(lInfo.Signature(), Md5("env1" + Md5("Svc" + lArea + lStore)));
}

TEST(kWssSubscriberInfoTest, SignatureFollowsTheContentAlone) {
  const auto lBase = [] {
    kWssSubscriberInfo lInfo("env1");
    lInfo.Add("Svc", "Store", "S1");
    lInfo.Add("Svc", "Store", "S2");
    lInfo.Add("Other", "", "");
    return lInfo;
  };
  struct Case {
    const char* fName;
    std::function<void(kWssSubscriberInfo&)> fChange;
    bool fSame;
  };
  // The lower-case s1 changes nothing because Add drops it as a value already held, so the content
  // stays S1 and S2.
  const Case lCases[] = {
      {"nothing changed", [](kWssSubscriberInfo&) {}, true},
      {"a value already held, in other case", [](kWssSubscriberInfo& i) { i.Add("Svc", "Store", "s1"); }, true},
      {"another container", [](kWssSubscriberInfo& i) { i.SetContainer("env2"); }, false},
      {"another value", [](kWssSubscriberInfo& i) { i.Add("Svc", "Store", "S3"); }, false},
      {"another service", [](kWssSubscriberInfo& i) { i.Add("Third", "", ""); }, false},
      {"another attribute", [](kWssSubscriberInfo& i) { i.Add("Other", "Store", "S1"); }, false},
  };
  const std::string lExpected = lBase().Signature();
  for (const Case& lCase : lCases) {
    SCOPED_TRACE(lCase.fName);
    kWssSubscriberInfo lInfo = lBase();
    lCase.fChange(lInfo);
    EXPECT_EQ(lInfo.Signature() == lExpected, lCase.fSame);
  }
  // The same values as in lBase, but with S2 before S1.
  kWssSubscriberInfo lReordered("env1");
  lReordered.Add("Svc", "Store", "S2");
  lReordered.Add("Svc", "Store", "S1");
  lReordered.Add("Other", "", "");
  EXPECT_NE(lReordered.Signature(), lExpected) << "values are digested in the order they were added";
}

}  // namespace
}  // namespace promoe
