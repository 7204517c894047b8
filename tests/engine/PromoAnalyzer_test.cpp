/*
 * Checks the decision whether a promotion applies to a document, how many times it does, and which
 * units or amounts its triggers take from the lines. A test fills the fixture's document, builds a
 * definition with triggers, runs the analysis and then reads the result together with the
 * tentative use left on the lines. That use stays until ClearTempCumulativeData is called, so
 * loops over one basket clear it before the next row. Refusals are also checked through the
 * messages in the trace, and the last tests answer the engine's usage queries through a fake
 * transport.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <tuple>

#include "catalogue/kDynamicCluster.h"
#include "engine/EngineTestSupport.h"

namespace promoe {
namespace {

using test::Cur;

class AnalyzePromoTest : public test::EngineFixture {
 protected:
  // Triggers for which a test sets no cluster of its own match P1 and P2 through this one.
  AnalyzePromoTest() { ProductCluster("ALL", {"P1", "P2"}); }

  // Keeps the order of the lines, so comparing the ids also checks the order in which the triggers
  // listed them.
  static std::vector<std::string> Ids(const kPromoDocumentLines& aLines) {
    std::vector<std::string> lIds;
    for (const kPromoDocumentLine* lLine : aLines) lIds.push_back(lLine->fId);
    return lIds;
  }
};

// Both lines together hold 5 units and the trigger asks for 2. A recursive promotion counts 5 / 2
// = 2 and takes 2 x 2 = 4, which is 3 from L1 and 1 from L2. A non-recursive one counts once but
// takes all 5.
TEST_F(AnalyzePromoTest, QuantityTriggerTakesWhatItsCountNeeds) {
  struct Case {
    const char* fName;
    tkPromoType fType;
    bool fClean;
    int32_t fCount;
    const char* fFirstLineUse;
    const char* fSecondLineUse;
    std::vector<std::string> fTriggerLines;
  };
  const Case kCases[] = {
      {"recursive: 2 of 2 over 3 + 2", tkPromoType::recursive, false, 2, "3", "1", {"L1", "L2"}},
      {"not recursive: takes everything", tkPromoType::notrecursive, false, 1, "3", "2", {"L1", "L2"}},
      {"not recursive, cleaning: keeps one 2", tkPromoType::notrecursive, true, 1, "2", "0", {"L1"}},
      {"recursive, cleaning: keeps 4", tkPromoType::recursive, true, 2, "3", "1", {"L1", "L2"}},
  };
  Line("L1", "P1", "3");
  Line("L2", "P2", "2");
  for (const Case& lCase : kCases) {
    SCOPED_TRACE(lCase.fName);
    kPromoDefinition& lDefinition = Definition("P");
    lDefinition.fPromoType = lCase.fType;
    lDefinition.fCleanTriggersNotInvolved = lCase.fClean;
    QuantityTrigger(lDefinition, "2");
    const auto lResult = Analyze(lDefinition);
    EXPECT_TRUE(lResult->fPromoTriggerable);
    EXPECT_EQ(lResult->fPromoCount, lCase.fCount);
    // This is the quantity the trigger asks for and not the quantity taken, so it is the same in
    // each row.
    EXPECT_EQ(lResult->fTriggerProductQty, Cur("2"));
    EXPECT_EQ(TempQuantity(fDocument.fLines[0], "P"), Cur(lCase.fFirstLineUse));
    EXPECT_EQ(TempQuantity(fDocument.fLines[1], "P"), Cur(lCase.fSecondLineUse));
    EXPECT_EQ(Ids(lResult->fTriggerLines), lCase.fTriggerLines);
    lResult->ClearTempCumulativeData();
    // The entries have to be gone and not just zero, so that the next row starts from an unmarked
    // basket.
    for (const kPromoDocumentLine* lLine : fDocument.fLines) EXPECT_TRUE(lLine->fTempCumulativeData.empty());
  }
}

// The amounts add up to 70 against a trigger of 50, so the promotion counts once. The recursive
// rows take 30 from L1 and the missing 20 out of L2's 40; the non-recursive row takes the full 70.
TEST_F(AnalyzePromoTest, AmountTriggerTakesAmountsLineByLine) {
  struct Case {
    const char* fName;
    tkPromoType fType;
    bool fClean;
    const char* fFirstLineUse;
    const char* fSecondLineUse;
  };
  const Case kCases[] = {
      {"recursive: 50 of 30 + 40", tkPromoType::recursive, false, "30", "20"},
      {"recursive, cleaning keeps 30 + 20", tkPromoType::recursive, true, "30", "20"},
      {"not recursive: takes everything", tkPromoType::notrecursive, false, "30", "40"},
  };
  Line("L1", "P1", "1", "30");
  Line("L2", "P2", "1", "40");
  for (const Case& lCase : kCases) {
    SCOPED_TRACE(lCase.fName);
    kPromoDefinition& lDefinition = Definition("P");
    lDefinition.fPromoType = lCase.fType;
    lDefinition.fCleanTriggersNotInvolved = lCase.fClean;
    AmountTrigger(lDefinition, "50");
    const auto lResult = Analyze(lDefinition);
    EXPECT_TRUE(lResult->fPromoTriggerable);
    EXPECT_EQ(lResult->fPromoCount, 1);
    EXPECT_EQ(TempValue(fDocument.fLines[0], "P"), Cur(lCase.fFirstLineUse));
    EXPECT_EQ(TempValue(fDocument.fLines[1], "P"), Cur(lCase.fSecondLineUse));
    EXPECT_EQ(Ids(lResult->fTriggerLines), (std::vector<std::string>{"L1", "L2"}));
    lResult->ClearTempCumulativeData();
  }
}

// The first trigger asks for 5 of 3 units and fails. Under "and" the analysis ends there with
// nothing marked. Under "or" the second trigger is still tried, takes all 3 units and makes the
// promotion triggerable.
TEST_F(AnalyzePromoTest, ConditionAndStopsAtTheFirstTriggerThatFails) {
  Line("L1", "P1", "3");
  for (const tkPromoTriggerCondition lCondition :
       {tkPromoTriggerCondition::condition_and, tkPromoTriggerCondition::condition_or}) {
    const bool lOr = lCondition == tkPromoTriggerCondition::condition_or;
    SCOPED_TRACE(lOr ? "or" : "and");
    // Separate codes keep the uses of the two passes apart on the shared line.
    kPromoDefinition& lDefinition = Definition(lOr ? "OR" : "AND");
    lDefinition.fTriggerComponentsCondition = lCondition;
    QuantityTrigger(lDefinition, "5");
    QuantityTrigger(lDefinition, "1");
    const auto lResult = Analyze(lDefinition);
    EXPECT_EQ(lResult->fPromoTriggerable, lOr);
    // Triggerable and count are independent results: in the "or" pass the second trigger counts 3,
    // but min(0, 3) is 0.
    EXPECT_EQ(lResult->fPromoCount, 0) << "the first trigger's count of 0 sets the count; min keeps it";
    EXPECT_EQ(TempQuantity(fDocument.fLines[0], lDefinition.fCode), lOr ? Cur("3") : Currency())
        << "only the second trigger takes units";
    lResult->ClearTempCumulativeData();
  }
  const std::vector<std::string> lTrace = Trace();
  EXPECT_TRUE(Contains(lTrace, "[T1] Trigger Nr [2] [ONPRODUCTQUANTITY]  lCount [0] QuantityOnSameProduct [0]"));
  // Both passes write to the same trace, so exactly one line for trigger 2 means that the "or"
  // pass alone reached it.
  EXPECT_EQ(std::count_if(lTrace.begin(), lTrace.end(),
                          [](const std::string& aLine) { return aLine.starts_with("[T1] Trigger Nr [2]"); }),
            1)
      << "the and-promotion never reaches its second trigger";
}

TEST_F(AnalyzePromoTest, CountsOfTriggersCombineByOperator) {
  // Same-product triggers: one count per product, so the first counts 3 and the second 2 whatever the
  // promotion type.
  ProductCluster("X", {"X1", "X2", "X3"});
  ProductCluster("Y", {"Y1", "Y2"});
  for (const char* lProduct : {"X1", "X2", "X3", "Y1", "Y2"}) Line(std::string("L") + lProduct, lProduct, "1");
  struct Case {
    const char* fName;
    tkPromoType fType;
    tkPromoRecursiveCountOperator fOperator;
    bool fIgnoreSecond;
    int32_t fCount;
  };
  // The counts are 3 for cluster X and 2 for cluster Y: add gives 5, max 3 and min 2. A
  // non-recursive promotion does not add and falls back to the smaller count, 2. When Y is
  // ignored, X's 3 stands alone.
  const Case kCases[] = {
      {"recursive add", tkPromoType::recursive, tkPromoRecursiveCountOperator::operator_add, false, 5},
      {"recursive max", tkPromoType::recursive, tkPromoRecursiveCountOperator::operator_max, false, 3},
      {"recursive min", tkPromoType::recursive, tkPromoRecursiveCountOperator::operator_min, false, 2},
      {"not recursive add is min", tkPromoType::notrecursive, tkPromoRecursiveCountOperator::operator_add, false, 2},
      {"second trigger ignored in the count", tkPromoType::recursive, tkPromoRecursiveCountOperator::operator_min, true,
       3},
  };
  for (const Case& lCase : kCases) {
    SCOPED_TRACE(lCase.fName);
    kPromoDefinition& lDefinition = Definition("P");
    lDefinition.fPromoType = lCase.fType;
    lDefinition.fRecursiveCountOperator = lCase.fOperator;
    for (const char* lCluster : {"X", "Y"}) {
      kPromoTrigger& lTrigger = QuantityTrigger(lDefinition, "1");
      lTrigger.fProductCluster_Code = lCluster;
      // Each product has to reach the quantity on its own. With one unit per product and a
      // quantity of 1, each product counts once.
      lTrigger.fQuantityOnSameProduct = true;
    }
    // Index 1 is the trigger on cluster Y, the second one added above.
    lDefinition.fTriggerList[1].fIgnoreInRecursiveCount = lCase.fIgnoreSecond;
    const auto lResult = Analyze(lDefinition);
    EXPECT_TRUE(lResult->fPromoTriggerable);
    EXPECT_EQ(lResult->fPromoCount, lCase.fCount);
    // One entry per counted product: three from X and two from Y make 5, and an ignored trigger
    // adds none.
    EXPECT_EQ(lResult->fPromoCountByProduct.size(), lCase.fIgnoreSecond ? 3u : 5u);
    lResult->ClearTempCumulativeData();
  }
}

// The second trigger finds no line with product Z. Being ignored in the count it does not pull the
// 3 down to 0, yet its failure still blocks the promotion, so a positive count alone must not be
// taken as a sign that the promotion applies.
TEST_F(AnalyzePromoTest, TriggerIgnoredInTheCountStillDecidesTriggerable) {
  ProductCluster("NONE", {"Z"});
  Line("L1", "P1", "3");
  kPromoDefinition& lDefinition = Definition("P");
  QuantityTrigger(lDefinition, "1");
  kPromoTrigger& lIgnored = QuantityTrigger(lDefinition, "1");
  lIgnored.fProductCluster_Code = "NONE";
  lIgnored.fIgnoreInRecursiveCount = true;
  const auto lResult = Analyze(lDefinition);
  EXPECT_EQ(lResult->fPromoCount, 3);
  EXPECT_FALSE(lResult->fPromoTriggerable);
}

// Trigger 1 counts 3 / 2 = 1 and takes 2 units. Trigger 2 needs all 3 and still gets them, because
// a promotion's own use does not limit it.
TEST_F(AnalyzePromoTest, SecondTriggerCountsALineTheFirstAlreadyListed) {
  Line("L1", "P1", "3");
  kPromoDefinition& lDefinition = Definition("P");
  QuantityTrigger(lDefinition, "2");
  QuantityTrigger(lDefinition, "3");
  const auto lResult = Analyze(lDefinition);
  EXPECT_TRUE(lResult->fPromoTriggerable);
  EXPECT_EQ(lResult->fPromoCount, 1);
  EXPECT_EQ(Ids(lResult->fTriggerLines), (std::vector<std::string>{"L1"}));
  // The uses 2 and 3 would add up to 5 but are capped at the line quantity of 3, and the entry
  // names both triggers.
  EXPECT_EQ(fDocument.fLines[0].fTempCumulativeData.at("P"), (TCumulativeData{Cur("3"), Currency(), {1, 2}}));
}

// The trigger lines hold one line per fId: a second line of the same fId serves the count but is not listed.
TEST_F(AnalyzePromoTest, TriggerLinesListEachIdOnce) {
  Line("L1", "P1", "1");
  Line("L2", "P2", "1");
  // Repeats the id of the first line with another product. All three units are needed to reach the
  // quantity of 3, so the count of 1 shows that this line was included.
  Line("L1", "P2", "1");
  kPromoDefinition& lDefinition = Definition("P");
  QuantityTrigger(lDefinition, "3");
  const auto lResult = Analyze(lDefinition);
  EXPECT_EQ(lResult->fPromoCount, 1);
  EXPECT_EQ(Ids(lResult->fTriggerLines), (std::vector<std::string>{"L1", "L2"}));
  // Compares addresses: the listed line is the document's own first line, neither a copy nor the
  // later line with the same id.
  EXPECT_EQ(&lResult->fTriggerLines[0], &fDocument.fLines[0]);
}

TEST_F(AnalyzePromoTest, ExcludedClusterMatchesEveryOtherProduct) {
  Line("L1", "P1", "1");
  Line("L2", "OTHER", "1");
  kPromoDefinition& lDefinition = Definition("P");
  // The trigger still refers to cluster ALL, which holds P1, so just the product outside it
  // counts.
  QuantityTrigger(lDefinition, "1").fSelectRule = tkPromoSelectRule::Excluded;
  const auto lResult = Analyze(lDefinition);
  EXPECT_EQ(lResult->fPromoCount, 1);
  EXPECT_EQ(Ids(lResult->fTriggerLines), (std::vector<std::string>{"L2"}));
}

TEST_F(AnalyzePromoTest, OtherPromotionsUseLimitsANonCumulativePromotion) {
  // FIRST has to be in the catalogue, since the use of a promotion that is not there does not
  // limit others.
  Definition("FIRST");
  // Booked as confirmed, so clearing the tentative use at the end of each pass leaves it in place.
  Line("L1", "P1", "3").fCumulativeData["FIRST"] = {Cur("2"), Currency(), {1}};
  for (const bool lCumulative : {false, true}) {
    SCOPED_TRACE(lCumulative ? "cumulative" : "not cumulative");
    kPromoDefinition& lDefinition = Definition("P");
    lDefinition.fCumulateWithOtherPromos = lCumulative;
    QuantityTrigger(lDefinition, "1");
    const auto lResult = Analyze(lDefinition);
    // A non-cumulative promotion sees 3 - 2 = 1 unit, a cumulative one the full 3.
    EXPECT_EQ(lResult->fPromoCount, lCumulative ? 3 : 1);
    lResult->ClearTempCumulativeData();
  }
}

// Type A has 3 + 2 = 5 coupons and the trigger asks for 2. The recursive row counts twice and uses
// 4, 3 from C1 and 1 from C2; the other included row counts once and uses all 5.
TEST_F(AnalyzePromoTest, CouponTriggerCountsCouponsOfItsTypes) {
  struct Case {
    const char* fName;
    tkPromoType fType;
    tkPromoSelectRule fRule;
    bool fTriggerable;
    int32_t fCount;
    const char* fFirstLineUse;
    const char* fSecondLineUse;
  };
  const Case kCases[] = {
      {"recursive: 2 of 5 twice, 4 used", tkPromoType::recursive, tkPromoSelectRule::Included, true, 2, "3", "1"},
      {"not recursive: once, all used", tkPromoType::notrecursive, tkPromoSelectRule::Included, true, 1, "3", "2"},
      {"excluded never counts", tkPromoType::recursive, tkPromoSelectRule::Excluded, false, 0, "0", "0"},
  };
  CouponLine("C1", "A", "3");
  CouponLine("C2", "A", "2");
  CouponLine("C3", "B", "4");
  Line("L1", "P1", "1");
  for (const Case& lCase : kCases) {
    SCOPED_TRACE(lCase.fName);
    kPromoDefinition& lDefinition = Definition("P");
    lDefinition.fPromoType = lCase.fType;
    // Excluding type A does not mean counting the other types: the 4 coupons of type B stay unused
    // and the trigger fails.
    CouponTrigger(lDefinition, "A", 2).fSelectRule = lCase.fRule;
    const auto lResult = Analyze(lDefinition);
    EXPECT_EQ(lResult->fPromoTriggerable, lCase.fTriggerable);
    EXPECT_EQ(lResult->fPromoCount, lCase.fCount);
    EXPECT_EQ(TempQuantity(fDocument.fLines[0], "P"), Cur(lCase.fFirstLineUse));
    EXPECT_EQ(TempQuantity(fDocument.fLines[1], "P"), Cur(lCase.fSecondLineUse));
    EXPECT_EQ(TempQuantity(fDocument.fLines[2], "P"), Currency());
    lResult->ClearTempCumulativeData();
  }
}

// The CARD payments give 30 + 40 = 70, and 70 / 25 counts twice. The 50 this needs are taken in
// document order, 30 from the first payment and 20 from the second.
TEST_F(AnalyzePromoTest, PaymentTriggerConfirmsPaymentUseAtOnce) {
  for (const auto& [lId, lCode, lAmount] :
       {std::tuple{"PAY1", "CARD", "30"}, std::tuple{"PAY2", "CARD", "40"}, std::tuple{"PAY3", "CASH", "100"}}) {
    auto lPayment = std::make_unique<kPromoDocumentPayment>();
    lPayment->fId = lId;
    lPayment->fCode = lCode;
    lPayment->fAmount = Cur(lAmount);
    fDocument.fPayments.push_back(std::move(lPayment));
  }
  kPromoDefinition& lDefinition = Definition("P");
  kPromoTrigger& lTrigger = lDefinition.fTriggerList.emplace_back();
  lTrigger.fType = tkPromoTriggerType::OnPaymentType;
  // The tender type and the amount needed for one count.
  lTrigger.fTenderTypes.push_back({"CARD", Cur("25")});
  const auto lResult = Analyze(lDefinition);
  EXPECT_TRUE(lResult->fPromoTriggerable);
  EXPECT_EQ(lResult->fPromoCount, 2);
  // Payments have no tentative stage here: the use stands in the confirmed map right after the
  // analysis, so clearing tentative use would not undo it.
  EXPECT_EQ(fDocument.fPayments[0]->fCumulativeData.at("P"), Cur("30"));
  EXPECT_EQ(fDocument.fPayments[1]->fCumulativeData.at("P"), Cur("20"));
  EXPECT_TRUE(fDocument.fPayments[2]->fCumulativeData.empty());
  EXPECT_TRUE(lResult->fTriggerLines.Empty()) << "payments are no trigger lines";
}

// Each row changes just what its own check looks at, on a basket that would otherwise trigger, so
// a refusal can be traced to that check.
TEST_F(AnalyzePromoTest, EligibilityChecksRefuseWithTheirMessage) {
  // One row names DONE as already applied, and the check needs its definition in the catalogue.
  Definition("DONE");
  ProductCluster("ALL", {"P1"});
  struct Case {
    const char* fName;
    std::function<void(kPromoDefinition&, kPromoDocument&, std::string&)> fSetup;  // the last sets the channel
    const char* fMessage;
  };
  const Case kCases[] = {
      {"applied already", [](auto&, auto& aDocument, auto&) { aDocument.fPromoAppliedToThisDocument = {"P"}; },
       "is already applied to the document"},
      {"strictly not cumulative",
       [](auto& aDefinition, auto& aDocument, auto&) {
         aDefinition.fStrictlyNotCumulative = true;
         // UNKNOWN comes first and has no definition, so the check must pass over it and go on to
         // DONE.
         aDocument.fPromoAppliedToThisDocument = {"UNKNOWN", "DONE"};
       },
       "is strictly not cumulative with promo DONE"},
      {"ignored by sales promotion",
       [](auto& aDefinition, auto& aDocument, auto&) {
         aDefinition.fSalesPromo_Code = "SP";
         // The promotion code is left empty and the match comes from the second value, the sales
         // promotion code.
         aDocument.fPromosToIgnore.push_back(std::make_unique<kPromoToIgnore>(kPromoToIgnore{"", "SP"}));
       },
       "has to be ignored (PromosToIgnore stated in the document)"},
      {"other channel",
       [](auto&, auto& aDocument, std::string& aChannel) {
         // The other rows leave both channels empty and are not stopped by the channel check.
         aDocument.fChannel = "POS";
         aChannel = "WEB";
       },
       "is inactive : Document Channel [POS] different from campaign channel [WEB]"},
      {"loyalty cluster without loyalty customer",
       [](auto& aDefinition, auto&, auto&) { aDefinition.fLoyaltyCustomers_Cluster_Code = "LC"; },
       "is not enabled for loyalty customer []"},
      {"suspended loyalty customer",
       [](auto&, auto& aDocument, auto&) {
         aDocument.fLoyaltyCustomer.fCode = "L1";
         aDocument.fLoyaltyCustomer.fAttributes.Add("CardStatus=SUSPENDED");
       },
       "is enabled only for not suspended customer. The loyalty customer [L1] is actually sospended"},
      {"customer cluster not loaded",
       [](auto& aDefinition, auto& aDocument, auto&) {
         // No cluster CC is loaded. A restriction that cannot be resolved refuses the customer; it
         // is not skipped.
         aDefinition.fCustomers_Cluster_Code = "CC";
         aDocument.fCustomer.fCode = "K1";
       },
       "is not enabled for customer [K1]"},
      {"suspended customer",
       [](auto&, auto& aDocument, auto&) {
         aDocument.fCustomer.fCode = "K1";
         aDocument.fCustomer.fAttributes.Add("CardStatus=SUSPENDED");
       },
       "is enabled only for not suspended customer. The customer [K1] is actually sospended"},
  };
  for (const Case& lCase : kCases) {
    SCOPED_TRACE(lCase.fName);
    fDocument.fLines.Clear();
    Line("L1", "P1", "1");
    // The document is shared by the rows, so whatever an earlier setup may have changed is reset
    // here; a leftover would refuse the next row with the wrong message.
    fDocument.fPromoAppliedToThisDocument.clear();
    fDocument.fPromosToIgnore.clear();
    fDocument.fChannel.clear();
    fDocument.fLoyaltyCustomer = {};
    fDocument.fCustomer = {};
    kPromoDefinition& lDefinition = Definition("P");
    QuantityTrigger(lDefinition, "1");
    std::string lChannel;
    lCase.fSetup(lDefinition, fDocument, lChannel);
    // Calls the engine directly and not through the fixture's Analyze, because the row has to pass
    // its own campaign channel.
    const auto lResult = fEngine.AnalyzePromo(fDocument, Item(lDefinition, lChannel));
    EXPECT_FALSE(lResult->fPromoTriggerable);
    // -1 means that the triggers were never counted, as distinct from 0 for triggers that were
    // counted and found nothing.
    EXPECT_EQ(lResult->fPromoCount, -1);
    EXPECT_TRUE(fDocument.fLines[0].fTempCumulativeData.empty()) << "nothing is marked";
  }
  // The trace is read once after the loop, since it collects the messages of all rows.
  const std::vector<std::string> lTrace = Trace();
  for (const Case& lCase : kCases) {
    SCOPED_TRACE(lCase.fName);
    EXPECT_TRUE(Contains(lTrace, std::string("[T1] Not applied because promotion P ") + lCase.fMessage));
  }
}

// The cluster is loaded, unlike in the refusal row for CC, but no answer is prepared for the
// look-up. An empty customer code does not shortcut the check: one request goes out, and the
// promotion is refused.
TEST_F(AnalyzePromoTest, CustomerClusterIsAskedEvenWithoutCustomerCode) {
  auto lCluster = std::make_unique<kDynamicCluster>();
  lCluster->fClusterType = tkClusterType::ct_Customer;
  fEngine.CustomerClusters()["CC"] = std::move(lCluster);
  Line("L1", "P1", "1");
  kPromoDefinition& lDefinition = Definition("P");
  lDefinition.fCustomers_Cluster_Code = "CC";
  QuantityTrigger(lDefinition, "1");
  EXPECT_FALSE(Analyze(lDefinition)->fPromoTriggerable);
  EXPECT_EQ(fTransport->fRequests.size(), 1u) << "the platform is asked for the empty code";
  EXPECT_TRUE(Contains(Trace(), "[T1] Not applied because promotion P is not enabled for customer []"));
}

// The same suspended card is refused in the eligibility table; here the flag on the definition
// lets it pass.
TEST_F(AnalyzePromoTest, SuspendedCustomerPassesWhenThePromotionAllowsIt) {
  Line("L1", "P1", "1");
  fDocument.fLoyaltyCustomer.fCode = "L1";
  fDocument.fLoyaltyCustomer.fAttributes.Add("CardStatus=SUSPENDED");
  kPromoDefinition& lDefinition = Definition("P");
  lDefinition.fAvailableToSuspendedCustomers = true;
  QuantityTrigger(lDefinition, "1");
  EXPECT_TRUE(Analyze(lDefinition)->fPromoTriggerable);
}

// The limit is checked after the triggers have taken their units, so a refusal at this point
// leaves the line marked, unlike the eligibility checks, which stop before anything is touched.
TEST_F(AnalyzePromoTest, PeriodUsageLimitReachedStopsTheAnalysis) {
  Line("L1", "P1", "1");
  kPromoDefinition& lDefinition = Definition("P");
  lDefinition.fPeriodUsageLimit = 2;
  QuantityTrigger(lDefinition, "1");
  // The usage is the number of records returned. Two records against a limit of 2 already stop the
  // promotion, since reaching the limit is enough.
  fTransport->fAnswers = {FakeHttpTransport::Answer(
      200,
      R"({"success":true,"data":{"view":{"columns":[{"name":"StoreCode","vb_primitive":"string","vb_length":20}]},)"
      R"("records":[{"StoreCode":"S1"},{"StoreCode":"S1"}]}})")};
  const auto lResult = Analyze(lDefinition);
  EXPECT_FALSE(lResult->fPromoTriggerable);
  EXPECT_EQ(lResult->fPromoDefinitionPeriodUsage, 2);
  EXPECT_EQ(fDocument.fLines[0].fTempCumulativeData.at("P").Quantity, Cur("1")) << "the caller clears the use";
  EXPECT_TRUE(Contains(Trace(),
                       "[T1] Not applied because promotion P has reached the period usage limit Period "
                       "Usage [2] >=  Limit [2]"));
}

// The rule's answer says that a number limit applies and that 0 uses remain, so the promotion is
// refused although its coupon trigger is met.
TEST_F(AnalyzePromoTest, UsageLimitRuleWithNothingLeftMakesThePromotionNotTriggerable) {
  CouponLine("C1", "LIMIT", "1").fAttributes.Add("barcode=B-77");
  Line("L1", "P1", "1");
  kPromoDefinition& lDefinition = Definition("P");
  lDefinition.fUsageLimitRule_Code = "R1";
  // Names the coupon type whose barcode identifies the use; C1 is of this type and carries the
  // barcode as an attribute.
  lDefinition.fCouponTypeUsedToLimitPromo = "LIMIT";
  lDefinition.fPeriodUsageLimit = 5;  // a rule replaces the period limit: no usage look-up
  CouponTrigger(lDefinition, "LIMIT", 1);
  fTransport->fAnswers = {FakeHttpTransport::Answer(
      200, R"({"success":true,"data":{"applylimit":true,"applylimitnr":true,"remainingnr":0}})")};
  const auto lResult = Analyze(lDefinition);
  EXPECT_FALSE(lResult->fPromoTriggerable);
  // Asserted before use, because the next line dereferences it.
  ASSERT_TRUE(lResult->fPromoUsageLimit);
  EXPECT_TRUE(lResult->fPromoUsageLimit->fApplyLimitNr);
  // Exactly one request, the one for the rule: a second one would mean that the period usage had
  // been looked up as well.
  ASSERT_EQ(fTransport->fRequests.size(), 1u);
  EXPECT_NE(fTransport->fRequests[0].fUrl.find("B-77"), std::string::npos) << "the trigger coupon's barcode is sent";
  EXPECT_TRUE(Contains(Trace(), "[T1] |-> lPromoTriggerable = false [due to remaining nr = 0]"));
}

}  // namespace
}  // namespace promoe
