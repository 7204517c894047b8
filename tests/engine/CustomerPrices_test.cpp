/*
 * Runs GetCustomerPrices on a document of single products and checks the discounts on each line,
 * the records of applied promotions and the trace. Each test shapes its promotions first, calls
 * Build, adds products and then runs the engine. Unlike a basket, every line has to satisfy the
 * triggers by itself, so a promotion can be granted once per line. Uses are noted as temporary
 * data during the analysis and must end up confirmed or removed, which several tests check. The
 * expected amounts rest on lines worth 20, of which a 10% promotion takes 2.
 */
#include <gtest/gtest.h>

#include "engine/CustomerTestSupport.h"

namespace promoe {
namespace {

using test::CustomerScenario;

// For literals known to parse, as the result is dereferenced unchecked.
Currency Cur(const char* aText) { return *Currency::Parse(aText); }

// For messages whose ending the tests leave open, such as the closing ones; the other messages are
// looked up with CustomerScenario::HasMessage.
bool HasMessageStartingWith(const std::vector<std::string>& aMessages, const std::string& aPrefix) {
  return std::any_of(aMessages.begin(), aMessages.end(),
                     [&](const std::string& aMessage) { return aMessage.starts_with(aPrefix); });
}

TEST(CustomerPrices, EachProductGetsItsDiscountAndLowerPrioritiesSeeWhatIsLeft) {
  CustomerScenario lScenario;
  // The second argument is the priority, and the higher number goes first: A, then B, then C.
  lScenario.Promo("A", 10);
  lScenario.Promo("B", 5);                                  // not cumulative: the unit is A's
  lScenario.Promo("C", 1).fCumulateWithOtherPromos = true;  // cumulative: sees the whole line
  lScenario.Build();
  lScenario.Product("L1", "P1");
  lScenario.Product("L2", "P2");
  lScenario.fEngine.GetCustomerPrices(lScenario.fPrices);

  for (const char* lLineId : {"L1", "L2"}) {
    SCOPED_TRACE(lLineId);
    // A takes 10% of 20, which is 2, and leaves 18; C then takes 10% of 18, which is 1.8. B gets
    // nothing, since A has used the single unit of the line.
    EXPECT_EQ(lScenario.LineDiscounts(lLineId), "A:2 C:1.8");
  }
  const kPromoDocument& lDocument = lScenario.fPrices;
  // A code is listed here once although the promotion was granted on two lines; the records
  // checked next count each grant.
  EXPECT_EQ(lDocument.fPromoAppliedToThisDocument, (std::vector<std::string>{"A", "C"}));
  ASSERT_EQ(lDocument.fPromoDefinitionApplied.size(), 4u) << "one record per line and promotion";
  // Records are grouped by promotion, not by line: A on both lines comes before C on both lines.
  // fOrder runs through all of them, starting at 1.
  const char* kExpected[][2] = {{"A", "2"}, {"A", "2"}, {"C", "1.8"}, {"C", "1.8"}};
  for (size_t i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(lDocument.fPromoDefinitionApplied[i]->fOrder, static_cast<int32_t>(i + 1));
    EXPECT_EQ(lDocument.fPromoDefinitionApplied[i]->fPromoDefinition, kExpected[i][0]);
    EXPECT_EQ(lDocument.fPromoDefinitionApplied[i]->fDiscountAmount, Cur(kExpected[i][1]));
  }
  for (const kPromoDocumentLine* lLine : lDocument.fLines) {
    // After the run no tentative use may remain; A's one unit must have moved to the confirmed
    // data.
    EXPECT_TRUE(lLine->fTempCumulativeData.empty());
    EXPECT_EQ(lLine->fCumulativeData.at("A").Quantity, Currency::FromInt(1));
  }
  const std::vector<std::string> lTrace = lScenario.Trace();
  EXPECT_TRUE(CustomerScenario::HasMessage(lTrace, "[Q2] Not applied because promotion B does not satisfy triggers"));
  EXPECT_TRUE(CustomerScenario::HasMessage(
      lTrace,
      "[Q2] Analyzing Promo C [P1] Recurvise [notrecursive] Cumulative [1] Strictly Not Cumulative [0] "
      "CouponTypeUsedToLimitPromo []"));
  EXPECT_TRUE(CustomerScenario::HasMessage(lTrace, "[Q2] Promo applied to this document [A]"));
}

TEST(CustomerPrices, RequestCouponServesOnePromotionOnce) {
  struct Case {
    const char* fName;
    const char* fRequestCoupon;
    bool fIgnoreInCumulativeLogic;
    const char* fFirstLine;
    const char* fSecondLine;
  };
  // The request carries one coupon and the trigger needs one. A normal trigger uses it up on L1,
  // so L2 gets nothing; a trigger left out of the cumulative logic does not consume it, and both
  // lines get 10% of 20.
  const Case kCases[] = {
      {"coupon granted on the first line only", "CPN", false, "K:2", ""},
      {"a trigger outside cumulation reuses it", "CPN", true, "K:2", "K:2"},
      {"another coupon type", "OTHER", false, "", ""},
      {"no coupon", "", false, "", ""},
  };
  for (const Case& lCase : kCases) {
    SCOPED_TRACE(lCase.fName);
    CustomerScenario lScenario;
    kPromoDefinition& lPromo = lScenario.Promo("K");
    // Added next to the product trigger that the scenario's promotion already has, so a line needs
    // both its unit and the coupon.
    kPromoTrigger& lCoupon = lPromo.fTriggerList.emplace_back();
    lCoupon.fType = tkPromoTriggerType::OnCouponType;
    lCoupon.fCouponTypes.push_back({"CPN", 1});
    lCoupon.fIgnoreInCumulativeLogic = lCase.fIgnoreInCumulativeLogic;
    lScenario.Build();
    lScenario.Product("L1", "P1");
    lScenario.Product("L2", "P2");
    lScenario.fPrices.fCouponTypeCode = lCase.fRequestCoupon;
    lScenario.fPrices.fCouponBarCode = "B-1";
    lScenario.fEngine.GetCustomerPrices(lScenario.fPrices);

    EXPECT_EQ(lScenario.LineDiscounts("L1"), lCase.fFirstLine);
    EXPECT_EQ(lScenario.LineDiscounts("L2"), lCase.fSecondLine);
    // Every record must carry the request's barcode. In the cases that grant nothing the list is
    // empty and this loop checks nothing.
    for (const auto& lApplied : lScenario.fPrices.fPromoDefinitionApplied)
      EXPECT_EQ(lApplied->fUsageLimitRuleCouponBarCode, "B-1");
    const std::vector<std::string> lTrace = lScenario.Trace();
    // The coupon is confirmed exactly when the first line received its discount. The conversion to
    // std::string makes this a comparison of texts, not of pointers.
    EXPECT_EQ(CustomerScenario::HasMessage(lTrace, "[Q2] Promotion K Confirm Temp Coupon Used [CPN]"),
              std::string(lCase.fFirstLine) == "K:2");
  }
}

TEST(CustomerPrices, TriggersCountOnEachLineAlone) {
  struct Case {
    const char* fName;
    // Changes the scenario's default promotion, which starts with one product trigger, before
    // Build is called.
    std::function<void(kPromoDefinition&)> fShape;
    const char* fDiscount;
  };
  // Appends a payment trigger and leaves the product trigger in place. The cases below expect it
  // never to be satisfied, because a price request is judged without payments.
  const auto lPaymentTrigger = [](kPromoDefinition& aPromo) {
    kPromoTrigger& lTrigger = aPromo.fTriggerList.emplace_back();
    lTrigger.fType = tkPromoTriggerType::OnPaymentType;
    lTrigger.fSelectRule = tkPromoSelectRule::Excluded;  // would match any tender
    lTrigger.fTenderTypes.push_back({"CASH", Currency()});
  };
  const Case kCases[] = {
      {"one unit", [](kPromoDefinition&) {}, "P:2"},
      {"payment alone never fires",
       [&](kPromoDefinition& aPromo) {
         // The default product trigger has to go, otherwise the payment trigger would not be
         // alone.
         aPromo.fTriggerList.clear();
         lPaymentTrigger(aPromo);
       },
       ""},
      {"payment or one unit",
       [&](kPromoDefinition& aPromo) {
         lPaymentTrigger(aPromo);
         // With "or", the product trigger is enough on its own. The case after this one keeps the
         // default condition, where the unmet payment trigger blocks the promotion.
         aPromo.fTriggerComponentsCondition = tkPromoTriggerCondition::condition_or;
       },
       "P:2"},
      {"payment and one unit", lPaymentTrigger, ""},
      {"recursive, two units on a line of one",
       [](kPromoDefinition& aPromo) {
         aPromo.fPromoType = tkPromoType::recursive;
         aPromo.fTriggerList[0].fProductsQuantity = Currency::FromInt(2);
       },
       ""},
      {"amount 15 of 20",
       [](kPromoDefinition& aPromo) {
         // The threshold is compared with the amount of the one line, which is 20: 15 is reached
         // and gives the discount of 2, while 25 in the next case is not.
         aPromo.fTriggerList[0].fType = tkPromoTriggerType::OnProductAmount;
         aPromo.fTriggerList[0].fProductsAmount = Currency::FromInt(15);
       },
       "P:2"},
      {"amount 25 of 20",
       [](kPromoDefinition& aPromo) {
         aPromo.fTriggerList[0].fType = tkPromoTriggerType::OnProductAmount;
         aPromo.fTriggerList[0].fProductsAmount = Currency::FromInt(25);
       },
       ""},
      {"same product", [](kPromoDefinition& aPromo) { aPromo.fTriggerList[0].fQuantityOnSameProduct = true; }, "P:2"},
      {"other product's cluster", [](kPromoDefinition& aPromo) { aPromo.fTriggerList[0].fProductCluster_Code = "Y"; },
       ""},
  };
  for (const Case& lCase : kCases) {
    SCOPED_TRACE(lCase.fName);
    CustomerScenario lScenario;
    lCase.fShape(lScenario.Promo("P"));
    lScenario.Build();
    lScenario.Product("L1", "P1");
    lScenario.fEngine.GetCustomerPrices(lScenario.fPrices);

    EXPECT_EQ(lScenario.LineDiscounts("L1"), lCase.fDiscount);
    // Checked for every case, because a promotion that fails part of its triggers must not leave
    // tentative uses behind either.
    EXPECT_TRUE(lScenario.fPrices.fLines[0].fTempCumulativeData.empty());
    if (*lCase.fDiscount == '\0') {
      EXPECT_TRUE(CustomerScenario::HasMessage(lScenario.Trace(),
                                               "[Q2] Not applied because promotion P does not satisfy triggers"));
    }
  }
}

// A recursive promotion confirms count x requirement of its trigger line, and says so in the terms of
// the customer-prices analysis.
TEST(CustomerPrices, RecursivePromotionConfirmsTheShareOfItsCount) {
  CustomerScenario lScenario;
  lScenario.Promo("P").fPromoType = tkPromoType::recursive;
  lScenario.Build();
  lScenario.Product("L1", "P1");
  lScenario.fEngine.GetCustomerPrices(lScenario.fPrices);

  EXPECT_EQ(lScenario.LineDiscounts("L1"), "P:2");
  const kPromoDocumentLine& lLine = lScenario.fPrices.fLines[0];
  EXPECT_TRUE(lLine.fTempCumulativeData.empty());
  EXPECT_EQ(lLine.fCumulativeData.at("P").Quantity, Currency::FromInt(1));
  const std::vector<std::string> lTrace = lScenario.Trace();
  // The count is 1 and the trigger needs 1 unit, so 1 x 1 = 1 unit is to be confirmed. The line
  // supplies it, and the remaining quantity drops to 0.
  for (const char* lExpected :
       {"[Q2]    |-> Trigger NR [1] [ONPRODUCTQUANTITY] Trigger.ProductsQuantity [1] Trigger.ProductsAmount [0] "
        "lPromoCount [1]",
        "[Q2]        lTriggerQuantity [1] := lTrigger.ProductsQuantity * lPromoCount => "
        "To confirm in Temp Recursive Data",
        "[Q2]          |-> Remaining lTriggerQuantity [0]"})
    EXPECT_TRUE(CustomerScenario::HasMessage(lTrace, lExpected)) << lExpected;
}

TEST(CustomerPrices, PeriodLimitReachedStopsThePromotionForEveryLine) {
  struct Case {
    const char* fName;
    int32_t fUses;
    size_t fRequests;
    const char* fDiscount;  // on each line
  };
  // The limit is 5. After 4 uses one is left, and since each line is priced by itself, both lines
  // ask and both get the discount. After 5 uses the answer for L1 ends the promotion, so L2 does
  // not cause a second request.
  const Case kCases[] = {
      {"one use left: each line asks and gets it", 4, 2, "A:2"},
      {"used up: the first line ends the promotion", 5, 1, ""},
  };
  for (const Case& lCase : kCases) {
    SCOPED_TRACE(lCase.fName);
    CustomerScenario lScenario;
    lScenario.Promo("A").fPeriodUsageLimit = 5;
    lScenario.Build();
    lScenario.Product("L1", "P1");
    lScenario.Product("L2", "P2");
    // One answer is scripted per line. In the used-up case the second one stays unused, which the
    // request count confirms.
    lScenario.ScriptPeriodUsage(lCase.fUses);
    lScenario.ScriptPeriodUsage(lCase.fUses);
    lScenario.fEngine.GetCustomerPrices(lScenario.fPrices);

    EXPECT_EQ(lScenario.fTransport->fRequests.size(), lCase.fRequests);
    EXPECT_EQ(lScenario.LineDiscounts("L1"), lCase.fDiscount);
    EXPECT_EQ(lScenario.LineDiscounts("L2"), lCase.fDiscount);
    for (const kPromoDocumentLine* lLine : lScenario.fPrices.fLines) EXPECT_TRUE(lLine->fTempCumulativeData.empty());
  }
}

// A rule that leaves nothing must not grant the promotion: no discount, no record, no use confirmed.
TEST(CustomerPrices, UsageLimitRuleWithNothingLeftGrantsNothing) {
  struct Case {
    const char* fName;
    // Members of a JSON object without the surrounding braces, handed to ScriptUsageLimitRule.
    const char* fAnswer;
    const char* fDiscount;
  };
  const Case kCases[] = {
      {"two remain", R"("applylimit":true,"applylimitnr":true,"remainingnr":2)", "A:2"},
      {"none remain", R"("applylimit":true,"applylimitnr":true,"remainingnr":0)", ""},
  };
  for (const Case& lCase : kCases) {
    SCOPED_TRACE(lCase.fName);
    CustomerScenario lScenario;
    lScenario.Promo("A").fUsageLimitRule_Code = "R1";
    lScenario.Build();
    lScenario.Product("L1", "P1");
    lScenario.ScriptUsageLimitRule(lCase.fAnswer);
    lScenario.fEngine.GetCustomerPrices(lScenario.fPrices);

    EXPECT_EQ(lScenario.LineDiscounts("L1"), lCase.fDiscount);
    // The table has no separate flag: a non-empty discount means the promotion was granted, and
    // the record, the applied code and the confirmed use must all agree with that.
    const bool lGranted = *lCase.fDiscount != '\0';
    EXPECT_EQ(lScenario.fPrices.fPromoDefinitionApplied.size(), lGranted ? 1u : 0u);
    EXPECT_EQ(lScenario.fPrices.fPromoAppliedToThisDocument.size(), lGranted ? 1u : 0u);
    EXPECT_EQ(lScenario.fPrices.fLines[0].fCumulativeData.contains("A"), lGranted);
    if (lGranted) {
      EXPECT_EQ(lScenario.fPrices.fPromoDefinitionApplied[0]->fUsageLimitRule, "R1");
    }
  }
}

TEST(CustomerPrices, FailureIsLoggedAndTheDiscountsGivenSoFarStay) {
  CustomerScenario lScenario;
  lScenario.Promo("A", 10);
  kPromoDefinition& lFaulty = lScenario.Promo("Z", 5);
  // Z must cumulate to get as far as its benefit: A goes first and uses the unit, so otherwise Z
  // would already stop at its triggers.
  lFaulty.fCumulateWithOtherPromos = true;
  lFaulty.fBenefitList[0].fType = tkPromoBenefitType::LoyaltyPointsMultiplier;
  lFaulty.fBenefitList[0].fLoyaltyPointsMultiplier = 2;
  lScenario.Build();
  // The points multiplier needs a number here, and "abc" makes the calculation fail after A has
  // been granted.
  lScenario.Product("L1", "P1").fAttributes.Add("Points=abc");
  EXPECT_NO_THROW(lScenario.fEngine.GetCustomerPrices(lScenario.fPrices));

  // A's 10% of 20 is kept: the error ends the run without an exception to the caller and without
  // undoing earlier discounts, and the closing message is still written.
  EXPECT_EQ(lScenario.LineDiscounts("L1"), "A:2");
  const std::vector<std::string> lTrace = lScenario.Trace();
  EXPECT_TRUE(CustomerScenario::HasMessage(lTrace, "ERROR - [Q2] Line [L1] has Points [abc], not a number"));
  EXPECT_TRUE(HasMessageStartingWith(lTrace, "[Q2] End GetCustomerPrices "));
}

TEST(CustomerPrices, StoreWithoutPromotionsLeavesTheProductsAlone) {
  CustomerScenario lScenario;
  lScenario.Promo("A");
  lScenario.Build();
  lScenario.Product("L1", "P1");
  // The promotion itself would apply to P1; what stops it is that it is not linked to store S9.
  lScenario.fPrices.fStore = "S9";
  lScenario.fEngine.GetCustomerPrices(lScenario.fPrices);

  EXPECT_EQ(lScenario.LineDiscounts("L1"), "");
  const std::vector<std::string> lTrace = lScenario.Trace();
  EXPECT_TRUE(CustomerScenario::HasMessage(lTrace, "[Q2] No promo found @Store"));
  EXPECT_TRUE(HasMessageStartingWith(lTrace, "[Q2] GetCustomerPrices Completed "));
}

}  // namespace
}  // namespace promoe
