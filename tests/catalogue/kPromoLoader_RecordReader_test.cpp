/*
 * Feeds short JSON texts to the three record readers, for campaigns, definitions and translations,
 * and compares the resulting objects with expected values. No loader, cache directory or server
 * takes part, so a failure here points at the mapping from JSON to object. Most definition tests
 * go through one helper that supplies the wrapper and the code, while tests about the outer form
 * of the text or the benefit callback call the reader directly. The tests share no state and can
 * run in any order.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "catalogue/PromoRecordReader.h"
#include "catalogue/uZrPromoEngine.Containers.h"

namespace promoe {
namespace {

// Parts left out are zero, so a call with only year, month and day means midnight, which is how
// the range ends in the records are written.
DateTime At(int aYear, int aMonth, int aDay, int aHour = 0, int aMinute = 0, int aSecond = 0, int aMs = 0) {
  return DateTime::Encode({aYear, aMonth, aDay, aHour, aMinute, aSecond, aMs});
}

// A definition record holding aMembers (JSON members without braces), as the platform answers it.
std::unique_ptr<kPromoDefinition> Definition(const std::string& aMembers, bool aLoadTestPromo = false) {
  // The comma is added only when there are members, since a trailing one would make the JSON
  // invalid: an empty argument gives [{"code":"D1"}], and "priority": 30 gives
  // [{"code":"D1","priority": 30}]. The square brackets are needed because the definition reader
  // refuses a bare object. The null last argument means that no callback sees the benefits.
  return ReadPromoDefinition("[{\"code\":\"D1\"" + (aMembers.empty() ? "" : "," + aMembers) + "}]", aLoadTestPromo,
                             nullptr);
}

TEST(kPromoLoaderRecordReaderTest, CampaignRecord) {
  // A campaign is passed as a bare object, unlike a definition, which comes inside an array. The
  // weekday entries mix letter case, a disabled day, a lowercase "no" and a name that is no day,
  // so that each rule for keeping or numbering a day has one entry.
  const auto lCampaign = ReadPromoCampaign(R"({
    "code": "C1", "description": "Spring", "salespromocampaign_code": "SPC", "campaigngroup_code": "G",
    "dateranges": [{"daterange_startdate": "2026-03-01T00:00:00", "daterange_enddate": "2026-03-31T00:00:00"},
                   {"daterange_startdate": "2026-05-01T08:00:00", "daterange_enddate": "2026-05-02T00:00:00"}],
    "timerange_starttime": "08:00:00", "timerange_endtime": "20:30:00.500Z",
    "weekdays": [{"dayofweek": "MONDAY", "enabled": "Yes", "timerange_starttime": "09:00:00", "timerange_endtime": "12:00:00"},
                 {"dayofweek": "sunday", "enabled": "No"},
                 {"dayofweek": "Friday", "enabled": "no"},
                 {"dayofweek": "Funday"}],
    "deliverydateranges": [{"daterange_startdate": "2026-04-01T00:00:00", "daterange_enddate": "2026-04-30T00:00:00"}],
    "deliveryweekdays": [{"dayofweek": "Saturday", "enabled": "Yes"}]})");
  ASSERT_TRUE(lCampaign);
  EXPECT_EQ(lCampaign->fCode, "C1");
  EXPECT_EQ(lCampaign->fDescription, "Spring");
  EXPECT_EQ(lCampaign->fSalesPromoCampaign_Code, "SPC");
  EXPECT_EQ(lCampaign->fCampaignGroup_code, "G");
  ASSERT_EQ(lCampaign->fValidityDateRanges.size(), 2u);
  EXPECT_EQ(lCampaign->fValidityDateRanges[1].fStart, At(2026, 5, 1, 8));
  EXPECT_EQ(lCampaign->fValidityDateRanges[1].fEnd, At(2026, 5, 2));
  // A time without a date is placed on 1899-12-30, so only its clock part carries meaning. The
  // trailing Z of the input is accepted without shifting the hours, and the milliseconds survive.
  EXPECT_EQ(FormatIso8601(lCampaign->fEndTime), "1899-12-30T20:30:00.500");
  // "No" exactly is a disabled day; "no" is not, and an unknown day name gives 0.
  ASSERT_EQ(lCampaign->fWeekDays.size(), 3u);
  // Days are numbered with Monday as 2, Friday as 6 and Saturday as 7, whatever the case of the
  // name. The dropped Sunday leaves no gap: four entries are given, and Friday moves up to index
  // 1.
  EXPECT_EQ(lCampaign->fWeekDays[0].fDayOfWeek, 2);
  EXPECT_EQ(FormatIso8601(lCampaign->fWeekDays[0].fEndTime), "1899-12-30T12:00:00.000");
  EXPECT_EQ(lCampaign->fWeekDays[1].fDayOfWeek, 6);
  EXPECT_EQ(lCampaign->fWeekDays[2].fDayOfWeek, 0);
  // An entry without times keeps a default DateTime instead of failing, and the same holds below
  // for the delivery times that the record leaves out.
  EXPECT_EQ(lCampaign->fWeekDays[2].fStartTime, DateTime());
  ASSERT_EQ(lCampaign->fDeliveryDateRanges.size(), 1u);
  EXPECT_EQ(lCampaign->fDeliveryDateRanges[0].fEnd, At(2026, 4, 30));
  ASSERT_EQ(lCampaign->fDeliveryWeekDays.size(), 1u);
  EXPECT_EQ(lCampaign->fDeliveryWeekDays[0].fDayOfWeek, 7);
  EXPECT_EQ(lCampaign->fDeliveryStartTime, DateTime());
}

// Broken JSON and a time that cannot be parsed both end in an exception, so a campaign with a bad
// field is not returned half filled. Only std::exception is required, which leaves the concrete
// type free to change.
TEST(kPromoLoaderRecordReaderTest, CampaignTextThatIsNoRecordThrows) {
  EXPECT_THROW(ReadPromoCampaign("not json"), std::exception);
  EXPECT_THROW(ReadPromoCampaign(R"({"code": "C1", "timerange_starttime": "8 o'clock"})"), std::exception);
}

TEST(kPromoLoaderRecordReaderTest, DefinitionFlags) {
  // The four flags are checked together on every row, so a row that sets one key also pins the
  // defaults of the other three.
  struct Case {
    const char* members;
    bool loadTestPromo;
    bool enabled, suspended, exclude, force;
  };
  // The flags differ in how they treat a missing or empty value. Availability to suspended
  // customers is then true and turns false on "no", while the exclude and force flags need a "yes"
  // in any letter case, so "maybe" counts as false. The value "test" enables a definition only
  // when test promotions are being loaded: it gives false in the second row and true in the third,
  // but "no" stays disabled even with that option on.
  const Case kCases[] = {
      {R"("enabled": "Yes")", false, true, true, false, false},
      {R"("enabled": "test")", false, false, true, false, false},
      {R"("enabled": "TEST")", true, true, true, false, false},
      {R"("enabled": "no")", true, false, true, false, false},
      {R"("availabletosuspendedcustomers": "")", false, false, true, false, false},
      {R"("availabletosuspendedcustomers": "no")", false, false, false, false, false},
      {R"("availabletosuspendedcustomers": "YES", "excludepromoitems": "yes", "forcepromochoice": "Yes")", false, false,
       true, true, true},
      {R"("excludepromoitems": "", "forcepromochoice": "maybe")", false, false, true, false, false},
  };
  for (const Case& c : kCases) {
    // All rows share the same assertions, so the trace is what tells which row failed.
    SCOPED_TRACE(c.members);
    const auto d = Definition(c.members, c.loadTestPromo);
    // The reader can return null for an empty array, so the pointer is checked before it is
    // dereferenced.
    ASSERT_TRUE(d);
    EXPECT_EQ(d->fEnabled, c.enabled);
    EXPECT_EQ(d->fAvailableToSuspendedCustomers, c.suspended);
    EXPECT_EQ(d->fExcludePromoItems, c.exclude);
    EXPECT_EQ(d->fForcePromoChoice, c.force);
  }
}

// A cluster can be named by a flat key such as customers_code or by a nested object with its own
// code, and both forms must fill the same field. This is checked for the two customer clusters,
// the trigger's products and the benefit's target products.
TEST(kPromoLoaderRecordReaderTest, ClusterCodesFromEitherKeyForm) {
  struct Case {
    const char* members;
    const char* loyalty;
    const char* customers;
    const char* trigger;
    const char* target;
  };
  // The last row settles the precedence: a flat key that is present wins even when empty, so the
  // nested code "ignored" is not used. A null object or a missing key gives an empty code and no
  // exception.
  const Case kCases[] = {
      {R"("loyaltycustomers_code": "A", "customers_code": "B",
          "triggers": [{"productcluster_code": "PC"}], "benefits": [{"targetproductcluster_code": "TC"}])",
       "A", "B", "PC", "TC"},
      {R"("loyaltycustomers": {"code": "A2"}, "customers": {"code": "B2"},
          "triggers": [{"productcluster": {"code": "PC2"}}], "benefits": [{"targetproductcluster": {"code": "TC2"}}])",
       "A2", "B2", "PC2", "TC2"},
      {R"("loyaltycustomers_code": "", "loyaltycustomers": {"code": "ignored"}, "customers": null,
          "triggers": [{}], "benefits": [{}])",
       "", "", "", ""},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.members);
    const auto d = Definition(c.members);
    ASSERT_TRUE(d);
    EXPECT_EQ(d->fLoyaltyCustomers_Cluster_Code, c.loyalty);
    EXPECT_EQ(d->fCustomers_Cluster_Code, c.customers);
    // The size is asserted first because indexing an empty list would be undefined behaviour and
    // could end the whole test run instead of failing one test.
    ASSERT_EQ(d->fTriggerList.size(), 1u);
    EXPECT_EQ(d->fTriggerList[0].fProductCluster_Code, c.trigger);
    ASSERT_EQ(d->fBenefitList.size(), 1u);
    EXPECT_EQ(d->fBenefitList[0].fTargetProductCluster_Code, c.target);
  }
}

TEST(kPromoLoaderRecordReaderTest, DefinitionFields) {
  // Enumerated values and yes/no flags are written here in mixed case on purpose, as in
  // "RECURSIVE" and "YES", because they are matched without regard to case.
  const auto d = Definition(R"(
    "description": "Two for one", "salespromo_code": "SP", "promotype": "RECURSIVE", "receiptdescription": "2x1",
    "receiptdescriptiontranslatable": "2 for 1", "group_code": "GRP", "priority": 30, "transactionusagelimit": 2,
    "periodusagelimit": 5, "periodusagelimittarget": "LoyaltyCustomer", "periodusagelimitondeliverydate": "yes",
    "triggerscondition": "or", "recursivecountoperator": "add", "usagelimitrule_code": "R1",
    "periodusagelimitpromodefinitions": [{"promogroup_code": "G1", "promo_code": ""}, {"promo_code": "D9"}],
    "periodusagelimitstores": ["S1", "O'Hara", 5],
    "perioddatestartformula": "ms", "perioddateendformula": "ms;m+1",
    "cumulatewithotherpromos": "yes", "strictlynotcumulative": "YES", "cleantriggersnotinvolved": "no",
    "cumulateexceptions": [{"promogroup_code": "G2", "promo_code": "D5"}])");
  ASSERT_TRUE(d);
  EXPECT_EQ(d->fCode, "D1");
  EXPECT_EQ(d->fDescription, "Two for one");
  EXPECT_EQ(d->fSalesPromo_Code, "SP");
  EXPECT_EQ(d->fPromoType, tkPromoType::recursive);
  EXPECT_EQ(d->fReceiptDescription, "2x1");
  EXPECT_EQ(d->fReceiptDescriptionTranslable, "2 for 1");
  EXPECT_EQ(d->fGroup_Code, "GRP");
  EXPECT_EQ(d->fPriority, 30);
  EXPECT_EQ(d->fTransactionUsageLimit, 2);
  EXPECT_EQ(d->fPeriodUsageLimit, 5);
  EXPECT_EQ(d->fPeriodUsageLimitTarget, tkPromoUsageLimitTarget::loyaltycustomer);
  EXPECT_TRUE(d->fPeriodUsageLimitOnDeliveryDate);
  EXPECT_EQ(d->fTriggerComponentsCondition, tkPromoTriggerCondition::condition_or);
  EXPECT_EQ(d->fRecursiveCountOperator, tkPromoRecursiveCountOperator::operator_add);
  EXPECT_EQ(d->fUsageLimitRule_Code, "R1");
  ASSERT_EQ(d->fPeriodUsageLimitPromoDefinitions.size(), 2u);
  // Each entry may name a group, a single promotion or both. The first has a group and an empty
  // promotion code, the second only a promotion code, and both are kept in the order of the
  // record.
  EXPECT_EQ(d->fPeriodUsageLimitPromoDefinitions[0].fPromoGroup_Code, "G1");
  EXPECT_EQ(d->fPeriodUsageLimitPromoDefinitions[1].fPromo_Code, "D9");
  // Ready for a query: quoted, with inner quotes doubled so a code stays one literal.
  EXPECT_EQ(d->fPeriodUsageLimitStores, (std::vector<std::string>{"'S1'", "'O''Hara'", "'5'"}));
  // The formula is stored as its raw text, semicolon included, and is not evaluated during
  // reading.
  EXPECT_EQ(d->fPeriodDateEndFormula, "ms;m+1");
  EXPECT_TRUE(d->fCumulateWithOtherPromos);
  EXPECT_TRUE(d->fStrictlyNotCumulative);
  EXPECT_FALSE(d->fCleanTriggersNotInvolved);
  ASSERT_EQ(d->fCumulateExceptions.size(), 1u);
  EXPECT_EQ(d->fCumulateExceptions[0].fPromo_Code, "D5");

  // A record with nothing but a code must still give a usable definition. Its defaults are not all
  // false: it is disabled and not recursive, yet available to suspended customers.
  const auto lDefaults = Definition("");
  EXPECT_EQ(lDefaults->fPromoType, tkPromoType::notrecursive);
  EXPECT_FALSE(lDefaults->fEnabled);
  EXPECT_TRUE(lDefaults->fAvailableToSuspendedCustomers);
  EXPECT_TRUE(lDefaults->fReceiptDescriptionTranslable.empty());
  EXPECT_TRUE(lDefaults->fTriggerList.empty());
}

TEST(kPromoLoaderRecordReaderTest, TriggerAmountsAndCouponTypes) {
  const auto d = Definition(R"("triggers": [
    {"type": "OnCouponType", "selectrule": "Excluded", "productsquantity_value": 3, "productsamount_value": 12.5,
     "quantityonsameproduct": "yes", "ignoreinrecursivecount": "Yes", "ignoreincumulativelogic": "no",
     "coupontypes": [{"coupontype_code": "CT1", "quantity_value": 2, "usetolimitpromousage": ""},
                     {"coupontype_code": "CT2", "quantity_value": 1, "usetolimitpromousage": "yes"},
                     {"coupontype_code": "CT3", "usetolimitpromousage": "yes"}]},
    {"type": "onpaymenttype", "tendertypes": [{"tendertype_code": "CASH", "amount_value": 12.5}]}])");
  ASSERT_EQ(d->fTriggerList.size(), 2u);
  const kPromoTrigger& t = d->fTriggerList[0];
  EXPECT_EQ(t.fType, tkPromoTriggerType::OnCouponType);
  EXPECT_EQ(t.fSelectRule, tkPromoSelectRule::Excluded);
  EXPECT_EQ(t.fProductsQuantity, Currency::FromInt(3));
  // Currency::Parse gives a result that has to be dereferenced, which is fine here because the
  // literal is a valid number. Building the expected value from text also avoids going through a
  // binary fraction.
  EXPECT_EQ(t.fProductsAmount, *Currency::Parse("12.5"));
  EXPECT_TRUE(t.fQuantityOnSameProduct);
  EXPECT_TRUE(t.fIgnoreInRecursiveCount);
  EXPECT_FALSE(t.fIgnoreInCumulativeLogic);
  ASSERT_EQ(t.fCouponTypes.size(), 3u);
  EXPECT_EQ(t.fCouponTypes[0].fQuantity, 2);
  // The third coupon type has no quantity_value, and a missing quantity reads as 0, not as 1.
  EXPECT_EQ(t.fCouponTypes[2].fQuantity, 0);
  // The first coupon type marked as limiting the usage wins.
  EXPECT_EQ(d->fCouponTypeUsedToLimitPromo, "CT2");
  const kPromoTrigger& p = d->fTriggerList[1];
  EXPECT_EQ(p.fType, tkPromoTriggerType::OnPaymentType);
  ASSERT_EQ(p.fTenderTypes.size(), 1u);
  EXPECT_EQ(p.fTenderTypes[0].fCode, "CASH");
  EXPECT_EQ(p.fTenderTypes[0].fAmount, Currency::FromInt(12));  // read as an integer
}

TEST(kPromoLoaderRecordReaderTest, BenefitReturnRequestFollowsTheType) {
  struct Case {
    const char* type;
    bool returnRequest;
  };
  // Every row asks for a return request, but only some types honour it. The percentage, the two
  // fixed unit price types and the discount on each line keep the flag, while the plain discount
  // amount, the global amount, the price list and the message drop it. Both outcomes appear with
  // different letter cases, so the type is evidently matched without regard to case.
  const Case kCases[] = {{"DiscountPercentage", true},       {"discountamount", false},
                         {"FixedUnitPrice", true},           {"GlobalAmount", false},
                         {"DiscountAmountOnEachLine", true}, {"FixedUnitPriceOnMostExpensive", true},
                         {"ApplyPriceList", false},          {"MESSAGE", false}};
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.type);
    const auto d = Definition(std::string(R"("benefits": [{"type": ")") + c.type + R"(", "returnrequest": "yes"}])");
    ASSERT_EQ(d->fBenefitList.size(), 1u);
    EXPECT_EQ(d->fBenefitList[0].fReturnRequest, c.returnRequest);
  }
}

// The first benefit sets nearly every field, and the second leaves most of them out to show the
// fallbacks. They sit in one definition, which also proves that no value leaks from one benefit
// into the next.
TEST(kPromoLoaderRecordReaderTest, BenefitFields) {
  const auto d = ReadPromoDefinition(R"([{"code": "D1", "benefits": [
    {"id": "ben-1", "type": "raffleticket", "receiptdescription": "Win", "target": "other", "selectrule": "excluded",
     "percentage": 12.34567, "amount_value": "5.5", "discountreasoncode_code": "DR", "pricegroup_code": "PG",
     "loyaltyprogram_code": "LP", "loyaltypoints": 10, "loyaltypointsamountstep_value": 2.5,
     "loyaltypointsmultiplier": 3, "loyaltytransactionreasoncode_code": "LT", "coupongenerationrule_code": "",
     "couponrule_code": "CR", "message_code": "M", "contest_code": "SPRING", "nrtickets": 2,
     "atleastoneticketavailable": "yes", "receiptcomment_code": "RC", "raffle_code": "RF", "nritems": 3.7,
     "groupbytriggerlinesproduct": "yes", "applybestproductsgroupingforcustomer": "yes",
     "splitdiscountamountrecursively": "yes",
     "applyrounding": "yes", "rounding_roundingvalue": 0.05, "rounding_roundingtype": "Floor",
     "rounding_useintermediatevalue": "yes", "discountsplittype": "OnlyOnTriggerLines"},
    {"id": "ben-2", "type": "coupon", "target": "others", "coupongenerationrule_code": "CG", "couponrule_code": "CR"}]}])",
                                     /*aLoadTestPromo=*/false, nullptr);
  ASSERT_TRUE(d);
  ASSERT_EQ(d->fBenefitList.size(), 2u);
  const kPromoBenefit& b = d->fBenefitList[0];
  EXPECT_EQ(b.fVbId, "ben-1");
  EXPECT_EQ(b.fType, tkPromoBenefitType::RaffleTicket);
  EXPECT_EQ(b.fTarget, tkPromoBenefitTarget::Others);
  EXPECT_EQ(b.fSelectRule, tkPromoSelectRule::Excluded);
  // Currency holds four decimals and the reader rounds to them: 12.34567 becomes 12.3457, where
  // cutting off the digits would give 12.3456. The amount on the next line comes as a JSON string,
  // which is accepted like a number.
  EXPECT_EQ(b.fPercentage, *Currency::Parse("12.3457"));
  EXPECT_EQ(b.fAmount, *Currency::Parse("5.5"));
  EXPECT_EQ(b.fDiscountReasonCode_Code, "DR");
  EXPECT_EQ(b.fPriceGroup_Code, "PG");
  EXPECT_EQ(b.fLoyaltyProgram_Code, "LP");
  EXPECT_EQ(b.fLoyaltyPoints, Currency::FromInt(10));
  EXPECT_EQ(b.fLoyaltyPointsAmountStep, *Currency::Parse("2.5"));
  EXPECT_EQ(b.fLoyaltyPointsMultiplier, 3);
  EXPECT_EQ(b.fLoyaltyTransactionReasonCode_Code, "LT");
  // Two keys feed this one field. The generation rule is preferred, but here it is empty, so the
  // value falls back to couponrule_code. The second benefit has both filled and gets "CG". This
  // differs from the cluster codes, where an empty flat key still wins.
  EXPECT_EQ(b.fCouponRule_Code, "CR");
  EXPECT_EQ(b.fMessage_Code, "M");
  EXPECT_EQ(b.fContest_Code, "SPRING");
  EXPECT_EQ(b.fNrRaffleTickets, 2);
  EXPECT_TRUE(b.fAtLeastOneTicketAvailable);
  EXPECT_EQ(b.fReceiptComment_Code, "RC");
  EXPECT_EQ(b.fRaffle_Code, "RF");
  // The number of items is read as an integer before it becomes a Currency, so 3.7 gives 3 and is
  // not rounded up to 4.
  EXPECT_EQ(b.fNrItems, Currency::FromInt(3));
  EXPECT_TRUE(b.fGroupByTriggerLinesProduct);
  EXPECT_TRUE(b.fApplyBestProductsGroupingForCustomer);
  EXPECT_TRUE(b.fSplitDiscountAmountRecursively);
  EXPECT_TRUE(b.fApplyRounding);
  EXPECT_EQ(b.fRoundingValue, *Currency::Parse("0.05"));
  EXPECT_EQ(b.fRoundingType, tkRoundingType::RoundFloor);
  EXPECT_TRUE(b.fRoundingUseIntermediateValue);
  EXPECT_EQ(b.fDiscountSplitType, tkDiscountSplitType::OnlyOnTriggerLines);

  const kPromoBenefit& c = d->fBenefitList[1];
  EXPECT_EQ(c.fTarget, tkPromoBenefitTarget::Triggers);  // only the singular "other" means Others
  EXPECT_EQ(c.fCouponRule_Code, "CG");
  EXPECT_FALSE(c.fApplyRounding);
  EXPECT_EQ(c.fRoundingValue, Currency());
  // Without rounding keys the type is still RoundCeil, so this field alone does not tell whether
  // rounding applies; fApplyRounding does.
  EXPECT_EQ(c.fRoundingType, tkRoundingType::RoundCeil);
  EXPECT_EQ(c.fDiscountSplitType, tkDiscountSplitType::OnlyOnBenefitLines);
}

TEST(kPromoLoaderRecordReaderTest, EachBenefitIsHandedOverBeforeItJoinsTheDefinition) {
  std::vector<std::string> lSeen;
  const auto d = ReadPromoDefinition(R"([{"code": "D1", "benefits": [{"id": "b1"}, {"id": "b2"}]}])",
                                     /*aLoadTestPromo=*/false, [&](kPromoBenefit& aBenefit) {
                                       // The callback gets the benefit by reference after its id
                                       // is read, in record order. What it writes must end up in
                                       // the finished definition, which is how translations can be
                                       // attached while the record is still being read.
                                       lSeen.push_back(aBenefit.fVbId);
                                       aBenefit.fTranslatable["it"]["receiptdescription"] = "x";
                                     });
  EXPECT_EQ(lSeen, (std::vector<std::string>{"b1", "b2"}));
  // The text was stored under "it" and is asked for as "IT", so the language lookup ignores case.
  EXPECT_EQ(d->fBenefitList[1].GetTranslableField("IT", "receiptdescription", ""), "x");
}

// The outer form decides the result. An empty array gives null without an exception, an array of
// several records gives the first one, and a bare object or cut-off text throws. A caller
// therefore has to handle both null and an exception.
TEST(kPromoLoaderRecordReaderTest, DefinitionTextForms) {
  EXPECT_EQ(ReadPromoDefinition("[]", false, nullptr), nullptr);
  EXPECT_EQ(ReadPromoDefinition(R"([{"code": "A"}, {"code": "B"}])", false, nullptr)->fCode, "A");
  EXPECT_THROW(ReadPromoDefinition(R"({"code": "A"})", false, nullptr), std::exception);
  EXPECT_THROW(ReadPromoDefinition("[{\"code\": ", false, nullptr), std::exception);
}

TEST(kPromoLoaderRecordReaderTest, TranslationsKeepTheFirstRecordOfALanguage) {
  Translatable lTranslatable;
  // "IT" and "it" are the same language, and the merge works field by field. The first
  // description, "Primavera", stays, while the second record still adds the receipt text that the
  // first one lacks.
  ReadTranslations(R"([{"languageid_code": "IT", "description": "Primavera"},
                       {"languageid_code": "it", "description": "Second", "receiptdescriptiontranslatable": "Scontrino"},
                       {"languageid_code": "FR"},
                       {"languageid_code": "de", "description": "Fruehling", "other": "x"}])",
                   {"description", "receiptdescriptiontranslatable"}, lTranslatable);
  EXPECT_EQ(lTranslatable.GetTranslableField("it", "description", ""), "Primavera");
  EXPECT_EQ(lTranslatable.GetTranslableField("it", "receiptdescriptiontranslatable", ""), "Scontrino");
  // A record without any of the requested fields still creates an entry for its language, so the
  // presence of a language does not mean that it has a text. Keys outside the requested list, such
  // as "other", are not stored.
  ASSERT_TRUE(lTranslatable.contains("fr"));
  EXPECT_TRUE(lTranslatable.at("fr").empty());
  EXPECT_FALSE(lTranslatable.at("de").contains("other"));
}

}  // namespace
}  // namespace promoe
