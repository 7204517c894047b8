#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "HostTestSupport.h"
#include "instance/InstanceState.h"
#include "support/SourceDirectory.h"

namespace promoe {
namespace {

using test::Call;
using test::CallResult;
using test::ParametersXml;
using test::WithKey;

struct TraceBasket {
  const char* fFile;
  const char* fDocumentId;
  bool fWrapped;  // the file holds the request as the host sends it
};

constexpr TraceBasket kSampleBaskets[] = {
    {"grocery.xml", "S001-T0042-000187", false},
    {"apparel_with_coupon.xml", "S002-T0003-004512", true},
    {"return_and_multibuy.xml", "S001-T0007-002231", false},
    {"reevaluated_basket.xml", "S003-T0011-000900", false},
};

struct ScaleEvaluation {
  std::string fAnswer;
  // The instance log lines about the document, from "[" + id + "] " on (without stamp and GUID),
  // less the elapsed-time line, whose figure changes from run to run.
  std::vector<std::string> fTrace;
};

std::vector<std::string> LinesAbout(const std::string& aLog, const std::string& aDocumentId) {
  const std::string lTag = "[" + aDocumentId + "] ";
  std::vector<std::string> lLines;
  std::istringstream lStream(aLog);
  for (std::string lLine; std::getline(lStream, lLine);) {
    if (!lLine.empty() && lLine.back() == '\r') lLine.pop_back();
    const size_t lAt = lLine.find(lTag);
    if (lAt == std::string::npos || lLine.find("] End ApplyPromo ", lAt) != std::string::npos) continue;
    lLines.push_back(lLine.substr(lAt));
  }
  return lLines;
}

bool Mentions(const std::vector<std::string>& aLines, const std::string& aPart) {
  return std::any_of(aLines.begin(), aLines.end(),
                     [&](const std::string& aLine) { return aLine.find(aPart) != std::string::npos; });
}

// The sample chain on the simulator; each evaluation starts a fresh instance with its own log.
class EngineTraceTest : public test::HostFixture {
 protected:
  void SetUp() override {
    HostFixture::SetUp();
    StartSim(test::ExamplesDirectory() / "platform");
  }

  // OPEN with the keys of the sample Parameters and EngineTrace aLevel (the key left out when empty),
  // then APPLYPROMO of the basket.
  ScaleEvaluation Evaluate(const std::string& aLevel, const TraceBasket& aBasket) {
    WaitForBackgroundWork();
    gPromoE.reset();
    std::filesystem::remove_all("LogFiles");
    test::ParameterKeys lKeys = WithKey(WithKey(SimKeys(), "Store", "S001;S002;S003"), "CumulativeLogicOnBenefit", "1");
    if (!aLevel.empty()) lKeys = WithKey(lKeys, "EngineTrace", aLevel);
    const CallResult lOpen = Call(OPEN, ParametersXml(lKeys));
    EXPECT_EQ(lOpen.fReturnCode, 0) << lOpen.fResult;
    const std::string lInput = aBasket.fWrapped ? test::ReadFile(test::ExamplesDirectory() / "baskets" / aBasket.fFile)
                                                : test::SampleBasketInput(aBasket.fFile);
    const CallResult lApply = Call(APPLYPROMO, lInput);
    EXPECT_EQ(lApply.fReturnCode, 0) << lApply.fResult;
    return {lApply.fResult, LinesAbout(ReadInstanceLogs(), aBasket.fDocumentId)};
  }
};

// The answer less its delivery time, which a basket without one takes from the clock.
std::string Timeless(std::string aAnswer) {
  const size_t lStart = aAnswer.find("<DeliveryDateTime>");
  const size_t lEnd = aAnswer.find("</DeliveryDateTime>");
  if (lStart != std::string::npos && lEnd != std::string::npos) aAnswer.erase(lStart, lEnd - lStart);
  return aAnswer;
}

// The levels change what the log shows, never the answer.
TEST_F(EngineTraceTest, AnswersAreTheSameAtEveryLevel) {
  for (const TraceBasket& lBasket : kSampleBaskets) {
    SCOPED_TRACE(lBasket.fFile);
    const ScaleEvaluation lFull = Evaluate("full", lBasket);
    ASSERT_TRUE(Mentions(lFull.fTrace, "Start ApplyPromo"));
    for (const char* lLevel : {"decisions", "off"}) {
      SCOPED_TRACE(lLevel);
      EXPECT_EQ(Timeless(Evaluate(lLevel, lBasket).fAnswer), Timeless(lFull.fAnswer));
    }
  }
}

// The default level writes every trace line with its label, in its order: the golden file is the
// trace of this basket as the engine wrote it before there were levels.
TEST_F(EngineTraceTest, FullTraceIsTheDefaultAndKeepsEveryLine) {
  std::vector<std::string> lGolden;
  std::istringstream lGoldenText(test::ReadFile(test::SourceDirectory() / "tests/host/data/grocery_full_trace.txt"));
  for (std::string lLine; std::getline(lGoldenText, lLine);) lGolden.push_back(lLine);
  ASSERT_GT(lGolden.size(), 1000u);

  EXPECT_EQ(Evaluate("", kSampleBaskets[0]).fTrace, lGolden);
  EXPECT_EQ(Evaluate("full", kSampleBaskets[0]).fTrace, lGolden);
}

// Decisions keep, in the full trace's order, what decides each candidate and what it gave, without
// the walk over the lines and the use dictionaries.
TEST_F(EngineTraceTest, DecisionsAreTheFullTracesDecisionLinesInOrder) {
  for (const TraceBasket& lBasket : kSampleBaskets) {
    SCOPED_TRACE(lBasket.fFile);
    const std::vector<std::string> lFull = Evaluate("full", lBasket).fTrace;
    const std::vector<std::string> lDecisions = Evaluate("decisions", lBasket).fTrace;
    auto lNext = lFull.begin();
    for (const std::string& lLine : lDecisions) {
      lNext = std::find(lNext, lFull.end(), lLine);
      ASSERT_NE(lNext, lFull.end()) << "not in the full trace, or out of its order: " << lLine;
      ++lNext;
    }
    for (const std::string& lLine : lFull) {
      const bool lDecision = lLine.find("Not applied because promotion") != std::string::npos ||
                             lLine.find(" can be applied ") != std::string::npos ||
                             lLine.find("ApplyBenefit Result") != std::string::npos ||
                             lLine.find("Add Line to") != std::string::npos;
      if (lDecision) EXPECT_TRUE(Mentions(lDecisions, lLine)) << "missing decision line: " << lLine;
    }
    EXPECT_FALSE(Mentions(lDecisions, "CumulativeData"));
    EXPECT_FALSE(Mentions(lDecisions, "NOT IN TRIGGER"));
    EXPECT_LT(lDecisions.size() * 4, lFull.size());
  }
}

// Off leaves only the loader's elapsed-time line about the document, which LinesAbout leaves out.
TEST_F(EngineTraceTest, OffWritesNoEngineTraceLine) {
  for (const TraceBasket& lBasket : kSampleBaskets) {
    SCOPED_TRACE(lBasket.fFile);
    EXPECT_EQ(Evaluate("off", lBasket).fTrace, std::vector<std::string>{});
  }
}

}  // namespace
}  // namespace promoe
