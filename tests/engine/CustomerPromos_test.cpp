/*
 * Runs GetCustomerPromos and checks which promotions are listed for a customer, how many uses each
 * line offers, which texts it shows and what is traced. The request holds no products, so the
 * answer depends on the customer, the store, usage limits, coupon types and promotions to ignore.
 * Each test shapes promotions, calls Build, scripts the remote answers it needs, fills in the
 * request and reads the result through ListedPromos, the document's lines and the trace. A count
 * of zero means that the promotion is not listed at all.
 */
#include <gtest/gtest.h>

#include "engine/CustomerTestSupport.h"

namespace promoe {
namespace {

using test::CustomerScenario;

TEST(CustomerPromos, OnlyARequestNamingACustomerIsAnswered) {
  struct Case {
    const char* fName;
    const char* fCustomer;
    const char* fLoyaltyCustomer;
    const char* fListed;
  };
  // Either kind of customer code is enough by itself. Without both, nothing is listed although
  // promotion A is available.
  const Case kCases[] = {
      {"no customer at all", "", "", ""},
      {"invoiced customer", "C9", "", "A"},
      {"loyalty customer", "", "L7", "A"},
  };
  for (const Case& lCase : kCases) {
    SCOPED_TRACE(lCase.fName);
    CustomerScenario lScenario;
    lScenario.Promo("A");
    lScenario.Build();
    lScenario.fPromos.fCustomer.fCode = lCase.fCustomer;
    lScenario.fPromos.fLoyaltyCustomer.fCode = lCase.fLoyaltyCustomer;
    lScenario.fEngine.GetCustomerPromos(lScenario.fPromos);

    EXPECT_EQ(lScenario.ListedPromos(), lCase.fListed);
    const std::vector<std::string> lTrace = lScenario.Trace();
    // The start and end messages are expected in every case, also when the request is turned away
    // for lack of a customer.
    EXPECT_TRUE(CustomerScenario::HasMessage(lTrace, "[Q1] Start GetCustomerPromos for Store: S1 and Channel: "));
    EXPECT_TRUE(std::any_of(lTrace.begin(), lTrace.end(),
                            [](const std::string& aLine) { return aLine.starts_with("[Q1] End GetCustomerPromos "); }));
  }
}

TEST(CustomerPromos, CountIsWhatTheLimitsStillAllow) {
  struct Case {
    const char* fName;
    int32_t fTransactionLimit;
    int32_t fPeriodLimit;
    int32_t fPeriodUses;  // scripted when the period limit is set
    const char* fListed;
    int32_t fCount;
  };
  // The count is the smallest remainder among the limits that are set. With 5 per period and 4
  // used, 1 is left, which is below the transaction limit of 3; with 1 used, 4 are left and the 3
  // decides. Without a limit the count is 1, and with 5 of 5 used it is 0, so there is no line.
  const Case kCases[] = {
      {"transaction 3, period 5 with 4 used", 3, 5, 4, "A", 1},
      {"transaction 3, period 5 with 1 used", 3, 5, 1, "A", 3},
      {"transaction 3 alone", 3, 0, 0, "A", 3},
      {"no limit counts once", 0, 0, 0, "A", 1},
      {"period used up", 3, 5, 5, "", 0},
  };
  for (const Case& lCase : kCases) {
    SCOPED_TRACE(lCase.fName);
    CustomerScenario lScenario;
    kPromoDefinition& lPromo = lScenario.Promo("A");
    lPromo.fTransactionUsageLimit = lCase.fTransactionLimit;
    lPromo.fPeriodUsageLimit = lCase.fPeriodLimit;
    lScenario.Build();
    if (lCase.fPeriodLimit > 0) lScenario.ScriptPeriodUsage(lCase.fPeriodUses);
    lScenario.fPromos.fCustomer.fCode = "C9";
    lScenario.fEngine.GetCustomerPromos(lScenario.fPromos);

    EXPECT_EQ(lScenario.ListedPromos(), lCase.fListed);
    // The used-up case has no line to look at; there the empty list has already been checked
    // above.
    if (!lScenario.fPromos.fLines.empty()) {
      EXPECT_EQ(lScenario.fPromos.fLines[0]->fCount, lCase.fCount);
    }
    // Period usage is asked for once, and only when a period limit is set; the transaction limit
    // needs no request.
    EXPECT_EQ(lScenario.fTransport->fRequests.size(), lCase.fPeriodLimit > 0 ? 1u : 0u);
  }
}

TEST(CustomerPromos, UsageLimitRuleAnswersTheCountAndItsCouponTypeMustBeTheRequests) {
  struct Case {
    const char* fName;
    const char* fLimitingCouponType;
    const char* fRequestCoupon;
    const char* fAnswer;
    const char* fListed;
    int32_t fCount;
  };
  // A count comes from remainingnr only if the rule really limits: with applylimit false the 9 is
  // ignored and the promotion counts once. A remaining discount amount of 0 removes the promotion
  // just as a remaining number of 0 does. With a limiting coupon type, the rule's 2 holds only if
  // the request names that type.
  const Case kCases[] = {
      {"two remain", "", "", R"("applylimit":true,"applylimitnr":true,"remainingnr":2,"remainingdiscountamount":7.5)",
       "A", 2},
      {"none remain", "", "", R"("applylimit":true,"applylimitnr":true,"remainingnr":0)", "", 0},
      {"no discount amount left", "", "",
       R"("applylimit":true,"applylimitdiscountamount":true,"remainingdiscountamount":0)", "", 0},
      {"rule that limits nothing counts once", "", "", R"("applylimit":false,"remainingnr":9)", "A", 1},
      {"limiting coupon type not in the request", "CPN", "OTHER",
       R"("applylimit":true,"applylimitnr":true,"remainingnr":2)", "", 0},
      {"limiting coupon type in the request", "CPN", "CPN", R"("applylimit":true,"applylimitnr":true,"remainingnr":2)",
       "A", 2},
  };
  for (const Case& lCase : kCases) {
    SCOPED_TRACE(lCase.fName);
    CustomerScenario lScenario;
    kPromoDefinition& lPromo = lScenario.Promo("A");
    lPromo.fUsageLimitRule_Code = "R1";
    lPromo.fCouponTypeUsedToLimitPromo = lCase.fLimitingCouponType;
    // Both limits would be visible if they still counted: the rule that limits nothing would give
    // 5 instead of 1, and the period limit would cause a second request.
    lPromo.fTransactionUsageLimit = 5;  // a rule replaces the other limits
    lPromo.fPeriodUsageLimit = 5;
    lScenario.Build();
    lScenario.ScriptUsageLimitRule(lCase.fAnswer);
    lScenario.fPromos.fLoyaltyCustomer.fCode = "L7";
    lScenario.fPromos.fCouponTypeCode = lCase.fRequestCoupon;
    lScenario.fPromos.fCouponBarcode = "B-1";
    lScenario.fEngine.GetCustomerPromos(lScenario.fPromos);

    EXPECT_EQ(lScenario.ListedPromos(), lCase.fListed);
    ASSERT_EQ(lScenario.fTransport->fRequests.size(), 1u) << "the rule is asked once, also for a coupon mismatch";
    EXPECT_NE(lScenario.fTransport->fRequests[0].fUrl.find("B-1"), std::string::npos) << "the request's barcode";
    // A promotion that is not listed must not leave a record of its application either; the checks
    // after this need a line.
    if (lScenario.fPromos.fLines.empty()) {
      EXPECT_TRUE(lScenario.fPromos.fPromoDefinitionApplied.empty());
      continue;
    }
    const kGetCustomerPromoDocumentLine& lLine = *lScenario.fPromos.fLines[0];
    EXPECT_EQ(lLine.fCount, lCase.fCount);
    EXPECT_EQ(lLine.fUsageLimitRule, "R1");
    ASSERT_EQ(lScenario.fPromos.fPromoDefinitionApplied.size(), 1u);
    EXPECT_EQ(lScenario.fPromos.fPromoDefinitionApplied[0]->fUsageLimitRuleCouponType, lCase.fLimitingCouponType);
    // The line and its record must report the same remaining amount, for example the 7.5 of the
    // first case.
    EXPECT_EQ(lScenario.fPromos.fPromoDefinitionApplied[0]->fRemainingDiscountAmount, lLine.fRemainingDiscountAmount);
  }
}

// The request names no coupon type at all here, unlike the mismatch in the table above. The rule
// still allows 3 uses, but the count is set to 0 and the trace gives the reason.
TEST(CustomerPromos, CouponTypeMismatchIsTracedAndNotListed) {
  CustomerScenario lScenario;
  kPromoDefinition& lPromo = lScenario.Promo("A");
  lPromo.fUsageLimitRule_Code = "R1";
  lPromo.fCouponTypeUsedToLimitPromo = "CPN";
  lScenario.Build();
  lScenario.ScriptUsageLimitRule(R"("applylimit":true,"applylimitnr":true,"remainingnr":3)");
  lScenario.fPromos.fCustomer.fCode = "C9";
  lScenario.fEngine.GetCustomerPromos(lScenario.fPromos);

  EXPECT_EQ(lScenario.ListedPromos(), "");
  EXPECT_TRUE(CustomerScenario::HasMessage(
      lScenario.Trace(),
      "[Q1] |-> lPromoCount := 0 [the promo has a coupon type trigger that limit the promo usage "
      "and the customer has not specified this coupon type]"));
}

TEST(CustomerPromos, LinesCarryTranslatedDescriptionsWithTheStoreLanguageAsDefault) {
  struct Case {
    const char* fName;
    const char* fRequestLanguage;
    const char* fStoreLanguage;
    const char* fCampaignDescription;
    const char* fDefinitionDescription;
    const char* fReceiptDescription;
  };
  // Texts are looked up in the request's language, and in the store's language if the request has
  // none. The "it" case shows that the request wins over a store set to "fr"; "de" has no entries,
  // so the plain fields are used.
  const Case kCases[] = {
      {"request language", "it", "fr", "Primavera", "Sconto", "Ricevuta"},
      {"store language by default", "", "fr", "Printemps", "Remise", "Promo FR receipt field"},
      {"no translation: the plain texts", "de", "", "Spring", "Promo A", "Receipt translable"},
  };
  for (const Case& lCase : kCases) {
    SCOPED_TRACE(lCase.fName);
    CustomerScenario lScenario;
    kPromoDefinition& lPromo = lScenario.Promo("A");
    // The plain receipt text, expected when no translation is found. The translations below are
    // stored under lower-case keys, which must be spelled as they are here.
    lPromo.fReceiptDescriptionTranslable = "Receipt translable";
    lPromo.fTranslatable["it"] = {{"description", "Sconto"}, {"receiptdescriptiontranslatable", "Ricevuta"}};
    lPromo.fTranslatable["fr"] = {{"description", "Remise"},
                                  {"receiptdescriptiontranslatable", "Promo FR receipt field"}};
    // The campaign carries its own translations, because each line combines a campaign text with
    // texts of the promotion.
    lScenario.fCampaign->fTranslatable["it"] = {{"description", "Primavera"}};
    lScenario.fCampaign->fTranslatable["fr"] = {{"description", "Printemps"}};
    lScenario.Build(lCase.fStoreLanguage);
    lScenario.fPromos.fCustomer.fCode = "C9";
    lScenario.fPromos.fLanguage = lCase.fRequestLanguage;
    lScenario.fEngine.GetCustomerPromos(lScenario.fPromos);

    ASSERT_EQ(lScenario.fPromos.fLines.size(), 1u);
    const kGetCustomerPromoDocumentLine& lLine = *lScenario.fPromos.fLines[0];
    EXPECT_EQ(lLine.fId, "1");
    EXPECT_EQ(lLine.fCampaign, "SC1");
    EXPECT_EQ(lLine.fSalesPromo, "SPA");
    EXPECT_EQ(lLine.fCampaignDescription, lCase.fCampaignDescription);
    EXPECT_EQ(lLine.fPromoDefinitionDescription, lCase.fDefinitionDescription);
    EXPECT_EQ(lLine.fReceiptDescription, lCase.fReceiptDescription);
  }
}

TEST(CustomerPromos, EligibilityIsCheckedOncePerPromotion) {
  CustomerScenario lScenario;
  lScenario.Promo("A", 10);
  // The customer's card is suspended, so this flag is what lets B through while A, with the same
  // priority, is refused.
  lScenario.Promo("B", 10).fAvailableToSuspendedCustomers = true;
  lScenario.Promo("C", 5);
  lScenario.Promo("D", 5).fSalesPromo_Code = "SP-IGNORED";
  // A second link of B through the same campaign: the promotion is listed once.
  lScenario.fEngine.LinkList().push_back(
      {lScenario.fCampaign, lScenario.fEngine.PromoDefinitionList().Find("B"), "", &lScenario.fStores});
  lScenario.Build();
  lScenario.fPromos.fLoyaltyCustomer.fCode = "L7";
  lScenario.fPromos.fLoyaltyCustomer.fAttributes.Add("CardStatus=SUSPENDED");
  auto lIgnore = std::make_unique<kPromoToIgnore>();
  // Matches the sales promotion code set on D, not the promotion's own code "D".
  lIgnore->fPromotion = "SP-IGNORED";
  lScenario.fPromos.fPromosToIgnore.push_back(std::move(lIgnore));
  lScenario.fEngine.GetCustomerPromos(lScenario.fPromos);

  EXPECT_EQ(lScenario.ListedPromos(), "B") << "A and C refuse suspended cards, D is ignored";
  const std::vector<std::string> lTrace = lScenario.Trace();
  // Each promotion leaves its own trace: A is refused for the card, B's second link as a repeat,
  // and D as ignored, while C is shown being analysed. B is reported with amounts of 0, since
  // listing a promotion discounts nothing.
  for (const char* lMessage :
       {"[Q1] Not applied because promotion A is enabled only for not suspended customer. The loyalty customer [L7] is "
        "actually sospended",
        "[Q1] Not applied because promotion B is already applied to the document",
        "[Q1] Not applied because promotion D has to be ignored (PromosToIgnore stated in the document)",
        "[Q1] Analyzing Promo C [P5]",
        "[Q1] Promo applied to this document [ PROMO [B] Source [PE] Discount Amount [0] "
        "Amount Before Discount [0]; ]"}) {
    SCOPED_TRACE(lMessage);
    EXPECT_TRUE(CustomerScenario::HasMessage(lTrace, lMessage));
  }
}

TEST(CustomerPromos, StoreWithoutPromotionsIsAnsweredWithoutLines) {
  CustomerScenario lScenario;
  lScenario.Promo("A");
  lScenario.Build();
  lScenario.fPromos.fStore = "S9";
  // A customer is named so that the empty answer comes from the store S9, which has no promotions,
  // and not from a missing customer.
  lScenario.fPromos.fCustomer.fCode = "C9";
  lScenario.fEngine.GetCustomerPromos(lScenario.fPromos);

  EXPECT_EQ(lScenario.ListedPromos(), "");
  const std::vector<std::string> lTrace = lScenario.Trace();
  EXPECT_TRUE(CustomerScenario::HasMessage(lTrace, "[Q1] No promo found @Store"));
  EXPECT_TRUE(std::any_of(lTrace.begin(), lTrace.end(), [](const std::string& aLine) {
    return aLine.starts_with("[Q1] GetCustomerPromos Completed ");
  }));
}

}  // namespace
}  // namespace promoe
