/*
 * Checks the benefits that leave prices alone: loyalty points, a points multiplier, coupons,
 * messages and raffle tickets. A test builds a fresh BenefitScenario, fills in the document lines,
 * the benefit fields and, for raffles, the scripted platform answers, and only then calls Apply,
 * which reads that setup. The outcome is read from two places: the lines, which carry points, and
 * the document's benefit records, which say what was given. LinePoints and Attributes flatten
 * these to text, so one comparison covers content as well as order. The last test runs the same
 * benefits as a simulation, where the records go to the manager and the document stays as it was.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "BenefitTestSupport.h"
#include "platform/UrlEncoding.h"

namespace promoe::test {
namespace {

// The "Points" attributes of the lines, "A:8.6 B:11.4" (lines without points left out).
std::string LinePoints(const kPromoDocument& aDocument) {
  // The order follows fLines, so an expected text also fixes which line got the rounded share and
  // which got the rest.
  std::string lText;
  for (const kPromoDocumentLine* lLine : aDocument.fLines) {
    const std::string lPoints = lLine->fAttributes.Values("Points");
    if (!lPoints.empty()) lText += (lText.empty() ? "" : " ") + lLine->fId + ":" + lPoints;
  }
  return lText;
}

// The attributes of a benefit record, "Name=value;Name=value".
std::string Attributes(const kPromoDocumentBenefit& aBenefit) {
  // The attributes are joined in stored order, so the expected texts below break if a benefit
  // writes the same attributes in another order.
  std::string lText;
  for (const std::string& lAttribute : aBenefit.fAttributes) lText += (lText.empty() ? "" : ";") + lAttribute;
  return lText;
}

// Sets what the points and multiplier tests have in common. The amounts (points, step, multiplier)
// stay with the caller, and the reason code must be set here because the expected records end with
// ReasonCode=RC.
void LoyaltyBenefit(BenefitScenario& s, tkPromoBenefitType aType) {
  s.fBenefit.fType = aType;
  s.fBenefit.fLoyaltyProgram_Code = "LP";
  s.fBenefit.fLoyaltyTransactionReasonCode_Code = "RC";
}

TEST(LoyaltyPoints, SpreadsThePointsOverTheLinesByAmount) {
  struct Case {
    const char* name;
    const char* points;
    const char* step;
    int32_t promoCount;
    std::vector<const char*> unitPrices;  // one unit per line, lines A, B, ...
    const char* pointsBefore;             // of line A, empty for none
    const char* linePoints;
    const char* recordPoints;  // empty: no record
  };
  // Points are worked out for the whole document first and then split, the last line taking the
  // remainder so that no tenth is lost. Without a step, 5 points x 3 applications = 15, of which A
  // gets 30 / 70 x 15 = 6.43 -> 6.4 and B 8.6. With a step of 100, the amount of 70 holds no whole
  // step and gives nothing. The 0.3 / 0.1 case needs decimal arithmetic: in binary floating point
  // the quotient falls just under 3 and would be cut to 2 steps.
  const Case kCases[] = {
      // 10 points per whole 25 of 70; A gets 30 / 70 x 20 = 8.57 -> 8.6, B the rest.
      {"10 per 25 on 30 and 40", "10", "25", 1, {"30", "40"}, "", "A:8.6 B:11.4", "20"},
      {"no step: points per application", "5", "0", 3, {"30", "40"}, "", "A:6.4 B:8.6", "15"},
      {"below one step", "10", "100", 1, {"30", "40"}, "", "", ""},
      {"added to the points of the line", "10", "25", 1, {"30", "40"}, "12.5", "A:21.1 B:11.4", "20"},
      // 1 / 8 x 2 = 0.25: the half goes to the even tenth.
      {"halves to even", "2", "0", 1, {"1", "7"}, "", "A:0.2 B:1.8", "2"},
      {"exact whole number of steps", "1", "0.1", 1, {"0.3"}, "", "A:3", "3"},
  };
  for (const Case& lCase : kCases) {
    SCOPED_TRACE(lCase.name);
    BenefitScenario s;
    std::string lId = "A";
    for (const char* lPrice : lCase.unitPrices) {
      s.Line(lId, "X", "1", lPrice);
      // Steps the one-letter id from "A" to "B"; the expected texts rely on these ids.
      ++lId[0];
    }
    // Must come before line C is added only for readability, but after the loop, since fLines[0]
    // has to be line A.
    if (*lCase.pointsBefore) s.fDocument.fLines[0].fAttributes.Set("Points", lCase.pointsBefore);
    // If this line counted, the amount would be 120 instead of 70, and 10 points per 25 would give
    // 40 points instead of 20.
    s.Line("C", "X", "1", "50").SetType("comment");  // not a sale line: no points
    LoyaltyBenefit(s, tkPromoBenefitType::LoyaltyPoints);
    s.fBenefit.fLoyaltyPoints = Cur(lCase.points);
    s.fBenefit.fLoyaltyPointsAmountStep = Cur(lCase.step);
    s.fPromoCount = lCase.promoCount;
    // The result is true even when the amount is below one step and no record is written, unlike
    // the raffle benefit, which reports false when it gives nothing.
    EXPECT_TRUE(s.Apply()) << "points always count as given";
    EXPECT_EQ(LinePoints(s.fDocument), lCase.linePoints);
    // Stops here for a case without a record, since the checks below index the first one.
    if (!*lCase.recordPoints) {
      EXPECT_TRUE(s.fDocument.fBenefits.empty());
      continue;
    }
    ASSERT_EQ(s.fDocument.fBenefits.size(), 1u);
    const kPromoDocumentBenefit& lRecord = *s.fDocument.fBenefits[0];
    EXPECT_EQ(lRecord.fType, "LoyaltyPoints");
    // The cases have one or two priced lines, so these two texts are enough. C must be missing
    // from the list.
    const std::string lLines = lCase.unitPrices.size() == 1 ? "A" : "A,B";
    EXPECT_EQ(Attributes(lRecord),
              "LoyaltyProgram=LP;Points=" + std::string(lCase.recordPoints) + ";Lines=" + lLines + ";ReasonCode=RC");
    // What the lines received adds up to the points of the record.
    Currency lGiven;
    // fLoyaltyPoints holds what this benefit gave per program, apart from points the line already
    // had. In the 12.5 case the Points attribute of A reads 21.1, but its entry here is 8.6, and
    // 8.6 + 11.4 = 20.
    for (const kPromoDocumentLine* lLine : s.fDocument.fLines) {
      const auto lEntry = lLine->fLoyaltyPoints.find("LP");
      if (lEntry != lLine->fLoyaltyPoints.end()) lGiven += lEntry->second;
    }
    EXPECT_EQ(lGiven, Cur(lCase.recordPoints));
  }
}

TEST(LoyaltyPoints, RecordOfThePromotion) {
  // No step and no promo count are set, so the scenario's defaults must amount to 5 points given
  // once. The campaign, promotion and source values checked below also come from the scenario.
  BenefitScenario s;
  s.Line("A", "X", "1", "30");
  s.Line("B, 2", "X", "1", "40");
  s.fBenefit.fType = tkPromoBenefitType::LoyaltyPoints;
  s.fBenefit.fLoyaltyProgram_Code = "LP";
  s.fBenefit.fLoyaltyPoints = Cur("5");
  ASSERT_TRUE(s.Apply());
  ASSERT_EQ(s.fDocument.fBenefits.size(), 1u);
  const kPromoDocumentBenefit& lRecord = *s.fDocument.fBenefits[0];
  EXPECT_EQ(lRecord.fId, "");
  EXPECT_EQ(lRecord.fCampaign, "SC1");
  EXPECT_EQ(lRecord.fPromoDefinition, "P1");
  EXPECT_EQ(lRecord.fSalesPromo, "SP1");
  EXPECT_EQ(lRecord.fSource, "PE");
  // Without a reason code the attribute is left out; an id with a comma is quoted.
  EXPECT_EQ(Attributes(lRecord), "LoyaltyProgram=LP;Points=5;Lines=A,\"B, 2\"");
}

// The existing points have to be parsed before new ones can be added. Text that does not parse
// leaves Apply as an exception and is not turned into a false result.
TEST(LoyaltyPoints, PointsThatAreNotANumberEndTheCall) {
  BenefitScenario s;
  s.Line("A", "X", "1", "30").fAttributes.Set("Points", "many");
  s.fBenefit.fType = tkPromoBenefitType::LoyaltyPoints;
  s.fBenefit.fLoyaltyPoints = Cur("5");
  EXPECT_THROW(s.Apply(), std::invalid_argument);
}

TEST(LoyaltyPointsMultiplier, AddsToThePointsOnTheLines) {
  struct Case {
    const char* name;
    int32_t multiplier;
    const char* linePoints;
    const char* recordPoints;  // empty: no record
  };
  // The extra points are (multiplier - 1) x the 15 points already there, split by line amount and
  // not by the points each line had. Tripled gives 30 more: A gets 30 / 70 x 30 = 12.86 -> 12.9 on
  // top of 10, B the remaining 17.1 on top of 5. Multipliers 0 and 1 both leave the lines
  // untouched, so 0 does not wipe out points.
  const Case kCases[] = {
      // 15 points more, spread 30 : 40 over the two lines with points; C has none and stays so.
      {"doubled", 2, "A:16.4 B:13.6", "15"},
      {"tripled", 3, "A:22.9 B:22.1", "30"},
      {"no multiplier", 0, "A:10 B:5", ""},
      {"times one adds nothing", 1, "A:10 B:5", ""},
  };
  for (const Case& lCase : kCases) {
    SCOPED_TRACE(lCase.name);
    BenefitScenario s;
    s.Line("A", "X", "1", "30").fAttributes.Set("Points", "10");
    s.Line("B", "X", "1", "40").fAttributes.Set("Points", "5");
    s.Line("C", "X", "1", "50");
    LoyaltyBenefit(s, tkPromoBenefitType::LoyaltyPointsMultiplier);
    s.fBenefit.fLoyaltyPointsMultiplier = lCase.multiplier;
    EXPECT_TRUE(s.Apply());
    EXPECT_EQ(LinePoints(s.fDocument), lCase.linePoints);
    if (!*lCase.recordPoints) {
      EXPECT_TRUE(s.fDocument.fBenefits.empty());
      continue;
    }
    ASSERT_EQ(s.fDocument.fBenefits.size(), 1u);
    EXPECT_EQ(s.fDocument.fBenefits[0]->fType, "LoyaltyPointsMultiplier");
    EXPECT_EQ(Attributes(*s.fDocument.fBenefits[0]),
              "LoyaltyProgram=LP;Points=" + std::string(lCase.recordPoints) + ";Lines=A,B;ReasonCode=RC");
    // Adds up only the extra points, so doubling yields 15 here and not the 30 shown by the Points
    // attributes.
    EXPECT_EQ(s.fDocument.fLines[0].fLoyaltyPoints.at("LP") + s.fDocument.fLines[1].fLoyaltyPoints.at("LP"),
              Cur(lCase.recordPoints));
    EXPECT_TRUE(s.fDocument.fLines[2].fLoyaltyPoints.empty());
  }
}

// These benefits need no document lines. Both codes are set in both cases, so the attribute check
// also shows that a coupon record carries no message code and the reverse.
TEST(CouponAndMessage, OneRecordPerApplication) {
  struct Case {
    const char* name;
    tkPromoBenefitType type;
    int32_t promoCount;
    const char* attributes;
  };
  const Case kCases[] = {
      {"three coupons", tkPromoBenefitType::Coupon, 3, "CouponRule=CR"},
      {"two messages", tkPromoBenefitType::Message, 2, "Message=M1"},
  };
  for (const Case& lCase : kCases) {
    SCOPED_TRACE(lCase.name);
    BenefitScenario s;
    s.fBenefit.fType = lCase.type;
    s.fBenefit.fCouponRule_Code = "CR";
    s.fBenefit.fMessage_Code = "M1";
    s.fPromoCount = lCase.promoCount;
    EXPECT_TRUE(s.Apply());
    ASSERT_EQ(s.fDocument.fBenefits.size(), static_cast<size_t>(lCase.promoCount));
    for (const auto& lRecord : s.fDocument.fBenefits) {
      EXPECT_EQ(lRecord->fType, EnumName(lCase.type));
      EXPECT_EQ(Attributes(*lRecord), lCase.attributes);
      EXPECT_EQ(lRecord->fPromoDefinition, "P1");
    }
  }
}

// Wraps ticket objects, already comma-separated, in a successful platform reply. An empty argument
// gives an empty data array: the call worked but there is no ticket.
HttpResponse TicketsAnswer(const std::string& aTickets) {
  return FakeHttpTransport::Answer(200, R"({"success":true,"data":[)" + aTickets + "]}");
}

TEST(RaffleTicket, OneRecordPerTicketFromThePlatform) {
  BenefitScenario s;
  s.fBenefit.fType = tkPromoBenefitType::RaffleTicket;
  s.fBenefit.fContest_Code = "K1";
  s.fBenefit.fRaffle_Code = "R1";
  s.fBenefit.fReceiptComment_Code = "RCM";
  s.fBenefit.fNrRaffleTickets = 2;
  s.fBenefit.fAtLeastOneTicketAvailable = true;
  s.fPromoCount = 3;
  // The request asks for 2 tickets x 3 applications = 6, but the reply holds two. The number of
  // records must follow the tickets received.
  s.fTransport->fAnswers = {
      TicketsAnswer(R"({"code":"T-1","allocationid":"T1","allocationexpiration":"2026-12-31T23:59:59Z"},)"
                    R"({"code":"T-2","allocationid":"T1","allocationexpiration":"2026-12-31T23:59:59Z"})")};
  ASSERT_TRUE(s.Apply());
  ASSERT_EQ(s.fTransport->fRequests.size(), 1u);
  // The campaign's own code, the document as allocation, one ticket per application and ticket.
  EXPECT_NE(s.fTransport->fRequests[0].fUrl.find(UrlEncodeComponent(
                "PROMOENGINE_GetRaffleTicket AllocationId(T1) PromoCampaignCode(C1) PromoDefinitionCode(P1) "
                "ContestCode(K1) NrTickets(6) AtLeastOne(true)")),
            std::string::npos)
      << s.fTransport->fRequests[0].fUrl;
  ASSERT_EQ(s.fDocument.fBenefits.size(), 2u);
  EXPECT_EQ(s.fDocument.fBenefits[0]->fType, "RaffleTicket");
  EXPECT_EQ(Attributes(*s.fDocument.fBenefits[0]),
            "TicketCode=T-1;AllocationId=T1;ContestCode=K1;RaffleCode=R1;ExpirationDateTime=2026-12-31T23:59:59Z;"
            "ReceiptComment_Code=RCM");
  // The first 15 characters are exactly "TicketCode=T-2;", enough to show that the second record
  // belongs to the second ticket.
  EXPECT_EQ(Attributes(*s.fDocument.fBenefits[1]).substr(0, 15), "TicketCode=T-2;");
}

TEST(RaffleTicket, NoTicketNoRecord) {
  struct Case {
    const char* name;
    bool platformDown;
    const char* trace;
  };
  // Both failures end alike, with a false result and no record; only the trace tells them apart.
  // The brackets hold the transport's message, and are empty when the platform answered without
  // tickets.
  const Case kCases[] = {
      {"no ticket left", false, "   |-> Tickets not available : []"},
      {"platform down", true, "   |-> Tickets not available : [no answer scripted]"},
  };
  for (const Case& lCase : kCases) {
    SCOPED_TRACE(lCase.name);
    BenefitScenario s;
    s.fBenefit.fType = tkPromoBenefitType::RaffleTicket;
    s.fBenefit.fNrRaffleTickets = 1;
    if (!lCase.platformDown) s.fTransport->fAnswers = {TicketsAnswer("")};
    EXPECT_FALSE(s.Apply());
    EXPECT_TRUE(s.fDocument.fBenefits.empty());
    const std::vector<std::string> lTrace = s.Trace();
    EXPECT_TRUE(Contains(lTrace, BenefitScenario::Step(lCase.trace)));
    EXPECT_TRUE(Contains(lTrace, BenefitScenario::Step("|-> ApplyBenefit Result [0]")));
  }
}

TEST(LoyaltyBenefits, SimulationCollectsTheRecordsAndLeavesTheLines) {
  struct Case {
    const char* name;
    tkPromoBenefitType type;
    size_t records;
  };
  // Points and multiplier put both applications into one record, while coupons and messages write
  // one for each of the two. The raffle asks for 1 x 2 tickets but gets one, hence one record.
  const Case kCases[] = {
      {"points", tkPromoBenefitType::LoyaltyPoints, 1},
      {"multiplier", tkPromoBenefitType::LoyaltyPointsMultiplier, 1},
      {"coupons", tkPromoBenefitType::Coupon, 2},
      {"messages", tkPromoBenefitType::Message, 2},
      {"raffle tickets", tkPromoBenefitType::RaffleTicket, 1},
  };
  for (const Case& lCase : kCases) {
    SCOPED_TRACE(lCase.name);
    BenefitScenario s;
    s.Line("A", "X", "1", "30").fAttributes.Set("Points", "10");
    LoyaltyBenefit(s, lCase.type);
    s.fBenefit.fLoyaltyPoints = Cur("1");
    s.fBenefit.fLoyaltyPointsMultiplier = 2;
    s.fBenefit.fNrRaffleTickets = 1;
    s.fPromoCount = 2;
    s.fTransport->fAnswers = {TicketsAnswer(R"({"code":"T-1","allocationid":"T1","allocationexpiration":""})")};
    // The argument true asks for a simulation. The line starts with 10 points so that a stray
    // write by either points benefit would show up below.
    EXPECT_TRUE(s.Apply(true));
    EXPECT_TRUE(s.fDocument.fBenefits.empty());
    EXPECT_EQ(s.fManager->SimulationBenefits().size(), lCase.records);
    EXPECT_EQ(s.fDocument.fLines[0].fAttributes.Values("Points"), "10");
    EXPECT_TRUE(s.fDocument.fLines[0].fLoyaltyPoints.empty());
  }
}

}  // namespace
}  // namespace promoe::test
