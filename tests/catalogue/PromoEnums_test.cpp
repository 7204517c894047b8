/*
 * Checks the conversions between the promotion enumerations and the texts that records hold for
 * them. Two templated helpers do the work: one walks an enumeration by ordinal and reads each
 * record text back, the other compares a table of input texts with the values they must give. The
 * tests keep apart the declared name of a value and its record text, which can differ, and they
 * fix the value each listed type falls back to on an unknown text. The last two tests cover the
 * yes/no flag and the day name conversions in the same table style.
 */
#include "catalogue/PromoEnums.h"

#include <gtest/gtest.h>

#include <string>

#include "base/TextUtils.h"

namespace promoe {
namespace {

// One row of a table: the text to read and the value it must give. Being a template, it holds the
// expected value in its own enumeration type, so a row with a value of another type does not
// compile.
template <typename E>
struct TextCase {
  const char* text;
  E expected;
};

// Callers must name E explicitly, as it cannot be deduced from nested braces.
template <typename E>
void ExpectFromText(std::initializer_list<TextCase<E>> aCases) {
  for (const TextCase<E>& c : aCases) {
    // All rows share one EXPECT line, so the trace is what tells which text failed. The text must
    // not be null, since it is appended to a std::string.
    SCOPED_TRACE(std::string("text \"") + c.text + "\"");
    EXPECT_EQ(EnumFromText<E>(c.text), c.expected);
  }
}

// Every value with a record text reads back from it, in lower and upper case; the name is the
// declared one.
template <typename E>
void ExpectRoundTrip(int aCount, std::initializer_list<const char*> aNames) {
  // Both numbers come from the caller, so this catches a name dropped from or added to the list by
  // mistake. ASSERT leaves only this helper; the calling test goes on with the next type.
  ASSERT_EQ(static_cast<int>(aNames.size()), aCount);
  int lOrdinal = 0;
  for (const char* lName : aNames) {
    // The position in the list is taken as the value, so names must stand in declaration order,
    // from 0 and without gaps. In the benefit list, for instance, Coupon is the fifteenth name and
    // is checked as value 14.
    const E lValue = static_cast<E>(lOrdinal++);
    SCOPED_TRACE(lName);
    EXPECT_EQ(EnumName(lValue), lName);
    const std::string lText(EnumText(lValue));
    // A value may have no record text. It has to be skipped after the name check, because an empty
    // text reads as the default of the type and would not lead back to any other value.
    if (lText.empty()) continue;
    // The text that is written is itself lower case, so the next two checks cover the written form
    // and its upper case form.
    EXPECT_EQ(lText, LowerCase(lText));
    EXPECT_EQ(EnumFromText<E>(lText), lValue);
    EXPECT_EQ(EnumFromText<E>(UpperCase(lText)), lValue);
  }
}

TEST(PromoEnums, RecordTextsReadBackInAnyCase) {
  ExpectRoundTrip<tkPromoType>(2, {"recursive", "notrecursive"});
  ExpectRoundTrip<tkPromoTriggerType>(4, {"OnProductQuantity", "OnProductAmount", "OnCouponType", "OnPaymentType"});
  ExpectRoundTrip<tkPromoSelectRule>(2, {"Included", "Excluded"});
  ExpectRoundTrip<tkPromoBenefitType>(
      17,
      {"DiscountPercentage", "DiscountAmount", "FixedUnitPrice", "GlobalAmount", "DiscountPercentageOnLessExpensive",
       "DiscountPercentageOnMostExpensive", "DiscountAmountOnLessExpensive", "DiscountAmountOnMostExpensive",
       "DiscountAmountOnEachLine", "FixedUnitPriceOnLessExpensive", "FixedUnitPriceOnMostExpensive", "ApplyPriceList",
       "LoyaltyPoints", "LoyaltyPointsMultiplier", "Coupon", "Message", "RaffleTicket"});
  // The lists give declared names, not record texts: Others is the name here, while the record
  // text that reads as it is "other".
  ExpectRoundTrip<tkPromoBenefitTarget>(3, {"Transaction", "Triggers", "Others"});
  ExpectRoundTrip<tkPromoUsageLimitTarget>(4, {"promodefinition", "store", "loyaltycustomer", "customer"});
  ExpectRoundTrip<tkPromoTriggerCondition>(2, {"condition_and", "condition_or"});
  ExpectRoundTrip<tkPromoRecursiveCountOperator>(3, {"operator_min", "operator_max", "operator_add"});
  ExpectRoundTrip<tkDiscountSplitType>(3, {"OnlyOnBenefitLines", "OnlyOnTriggerLines", "BothOnTriggerAndBenefitLines"});
  ExpectRoundTrip<tkRoundingType>(3, {"RoundCeil", "RoundFloor", "RoundNearest"});
  // The two cluster enumerations are checked by name only, prefix included.
  EXPECT_EQ(EnumName(tkClusterType::ct_Customer), "ct_Customer");
  EXPECT_EQ(EnumName(tkClusterFilterType::cft_filter), "cft_filter");
}

// A text must match as a whole, in any case; anything else gives the default of the type. That
// default need not be the first value: the benefit type falls back to Message, which has ordinal
// 15.
TEST(PromoEnums, RecordTextsAndDefaults) {
  // "recursively" begins with a known text and still reads as notrecursive, so a prefix match
  // would fail here.
  ExpectFromText<tkPromoType>({{"Recursive", tkPromoType::recursive},
                               {"NotRecursive", tkPromoType::notrecursive},
                               {"", tkPromoType::notrecursive},
                               {"recursively", tkPromoType::notrecursive}});
  ExpectFromText<tkPromoTriggerType>({{"OnPaymentType", tkPromoTriggerType::OnPaymentType},
                                      {"oncoupontype", tkPromoTriggerType::OnCouponType},
                                      {"onpayment", tkPromoTriggerType::OnProductQuantity},
                                      {"", tkPromoTriggerType::OnProductQuantity}});
  ExpectFromText<tkPromoSelectRule>(
      {{"EXCLUDED", tkPromoSelectRule::Excluded}, {"exclude", tkPromoSelectRule::Included}});
  ExpectFromText<tkPromoBenefitType>({{"MESSAGE", tkPromoBenefitType::Message},
                                      {"raffleticket", tkPromoBenefitType::RaffleTicket},
                                      {"DiscountAmountOnEachLine", tkPromoBenefitType::DiscountAmountOnEachLine},
                                      {"discount", tkPromoBenefitType::Message},
                                      {"", tkPromoBenefitType::Message}});
  // The plural is an unknown text and falls back to Triggers, the same result as for an empty
  // text.
  ExpectFromText<tkPromoBenefitTarget>({{"other", tkPromoBenefitTarget::Others},
                                        {"Other", tkPromoBenefitTarget::Others},
                                        {"others", tkPromoBenefitTarget::Triggers},
                                        {"transaction", tkPromoBenefitTarget::Transaction},
                                        {"", tkPromoBenefitTarget::Triggers}});
  ExpectFromText<tkPromoUsageLimitTarget>({{"Store", tkPromoUsageLimitTarget::store},
                                           {"LoyaltyCustomer", tkPromoUsageLimitTarget::loyaltycustomer},
                                           {"customer", tkPromoUsageLimitTarget::customer},
                                           {"promodefinition", tkPromoUsageLimitTarget::promodefinition},
                                           {"", tkPromoUsageLimitTarget::promodefinition}});
  // The declared name is not accepted as a text: "condition_or" reads as condition_and, the
  // default, and only "or" selects the other value.
  ExpectFromText<tkPromoTriggerCondition>({{"OR", tkPromoTriggerCondition::condition_or},
                                           {"and", tkPromoTriggerCondition::condition_and},
                                           {"condition_or", tkPromoTriggerCondition::condition_and}});
  ExpectFromText<tkPromoRecursiveCountOperator>({{"Max", tkPromoRecursiveCountOperator::operator_max},
                                                 {"ADD", tkPromoRecursiveCountOperator::operator_add},
                                                 {"sum", tkPromoRecursiveCountOperator::operator_min}});
  ExpectFromText<tkDiscountSplitType>(
      {{"OnlyOnTriggerLines", tkDiscountSplitType::OnlyOnTriggerLines},
       {"bothontriggerandbenefitlines", tkDiscountSplitType::BothOnTriggerAndBenefitLines},
       {"both", tkDiscountSplitType::OnlyOnBenefitLines}});
  // The record texts lack the Round prefix of the names. "nearest" and the empty text give the
  // same value, since RoundNearest is also the default.
  ExpectFromText<tkRoundingType>({{"Ceil", tkRoundingType::RoundCeil},
                                  {"FLOOR", tkRoundingType::RoundFloor},
                                  {"nearest", tkRoundingType::RoundNearest},
                                  {"", tkRoundingType::RoundNearest}});
}

// Only the whole word "yes" is true, in any case. "true" and "y" count as false, and blanks are
// not trimmed, so "yes " is false too.
TEST(PromoEnums, YesNoFlags) {
  struct Case {
    const char* text;
    bool expected;
  };
  const Case kCases[] = {{"yes", true}, {"YES", true}, {"Yes", true},   {"", false},
                         {"no", false}, {"y", false},  {"true", false}, {"yes ", false}};
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(YesNoFromText(c.text), c.expected);
  }
}

// Days count from 1 for Sunday to 7 for Saturday, which leaves 0 free to mean that the text is no
// day name. Abbreviations and names in another language give 0.
TEST(PromoEnums, DayNamesFromSunday) {
  struct Case {
    const char* text;
    int32_t expected;
  };
  const Case kCases[] = {{"sunday", 1}, {"Monday", 2},   {"TUESDAY", 3}, {"wednesday", 4}, {"thursday", 5},
                         {"friday", 6}, {"saturday", 7}, {"mon", 0},     {"", 0},          {"lunedi", 0}};
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(DayOfWeekFromText(c.text), c.expected);
  }
}

}  // namespace
}  // namespace promoe
