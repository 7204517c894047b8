/*
 * Converts the catalogue's enumerations to and from text by way of one constant table per type.
 * Going from value to text indexes the table by ordinal; going from text to value lower-cases the
 * input and scans the table, falling back to the type's default. The function templates are
 * generic and take all type-specific knowledge from EnumTable. As their bodies live here and not
 * in the header, the explicit instantiations near the end are what other source files link
 * against.
 */
#include "catalogue/PromoEnums.h"

#include <array>
#include <string>

#include "base/TextUtils.h"

namespace promoe {

namespace {

// One row of a table. An empty fText marks a value without a record text, which the lookups below
// treat specially. Both views point at string literals, so they stay valid for the whole run.
template <typename E>
struct EnumEntry {
  E fValue;
  std::string_view fName;
  std::string_view fText;
};

// Declared without a body, so using a type that has no specialization fails at compile time.
template <typename E>
struct EnumTable;

template <>
struct EnumTable<tkPromoType> {
  using E = tkPromoType;
  static constexpr E kDefault = E::notrecursive;
  static constexpr std::array<EnumEntry<E>, 2> kEntries{{
      {E::recursive, "recursive", "recursive"},
      {E::notrecursive, "notrecursive", "notrecursive"},
  }};
};

template <>
struct EnumTable<tkPromoTriggerType> {
  using E = tkPromoTriggerType;
  static constexpr E kDefault = E::OnProductQuantity;
  static constexpr std::array<EnumEntry<E>, 4> kEntries{{
      {E::OnProductQuantity, "OnProductQuantity", "onproductquantity"},
      {E::OnProductAmount, "OnProductAmount", "onproductamount"},
      {E::OnCouponType, "OnCouponType", "oncoupontype"},
      {E::OnPaymentType, "OnPaymentType", "onpaymenttype"},
  }};
};

template <>
struct EnumTable<tkPromoSelectRule> {
  using E = tkPromoSelectRule;
  static constexpr E kDefault = E::Included;
  static constexpr std::array<EnumEntry<E>, 2> kEntries{{
      {E::Included, "Included", "included"},
      {E::Excluded, "Excluded", "excluded"},
  }};
};

// The default is Message although ordinal 0 is DiscountPercentage, so an unknown benefit text does
// not turn into a discount. A new benefit type needs its row at the position of its ordinal and a
// larger array size.
template <>
struct EnumTable<tkPromoBenefitType> {
  using E = tkPromoBenefitType;
  static constexpr E kDefault = E::Message;
  static constexpr std::array<EnumEntry<E>, 17> kEntries{{
      {E::DiscountPercentage, "DiscountPercentage", "discountpercentage"},
      {E::DiscountAmount, "DiscountAmount", "discountamount"},
      {E::FixedUnitPrice, "FixedUnitPrice", "fixedunitprice"},
      {E::GlobalAmount, "GlobalAmount", "globalamount"},
      {E::DiscountPercentageOnLessExpensive, "DiscountPercentageOnLessExpensive", "discountpercentageonlessexpensive"},
      {E::DiscountPercentageOnMostExpensive, "DiscountPercentageOnMostExpensive", "discountpercentageonmostexpensive"},
      {E::DiscountAmountOnLessExpensive, "DiscountAmountOnLessExpensive", "discountamountonlessexpensive"},
      {E::DiscountAmountOnMostExpensive, "DiscountAmountOnMostExpensive", "discountamountonmostexpensive"},
      {E::DiscountAmountOnEachLine, "DiscountAmountOnEachLine", "discountamountoneachline"},
      {E::FixedUnitPriceOnLessExpensive, "FixedUnitPriceOnLessExpensive", "fixedunitpriceonlessexpensive"},
      {E::FixedUnitPriceOnMostExpensive, "FixedUnitPriceOnMostExpensive", "fixedunitpriceonmostexpensive"},
      {E::ApplyPriceList, "ApplyPriceList", "applypricelist"},
      {E::LoyaltyPoints, "LoyaltyPoints", "loyaltypoints"},
      {E::LoyaltyPointsMultiplier, "LoyaltyPointsMultiplier", "loyaltypointsmultiplier"},
      {E::Coupon, "Coupon", "coupon"},
      {E::Message, "Message", "message"},
      {E::RaffleTicket, "RaffleTicket", "raffleticket"},
  }};
};

// The name is plural and the record text singular: "other" reads as Others, while "others" fails
// IsEnumText and reads as Triggers.
template <>
struct EnumTable<tkPromoBenefitTarget> {
  using E = tkPromoBenefitTarget;
  static constexpr E kDefault = E::Triggers;
  static constexpr std::array<EnumEntry<E>, 3> kEntries{{
      {E::Transaction, "Transaction", "transaction"},
      {E::Triggers, "Triggers", "triggers"},
      {E::Others, "Others", "other"},
  }};
};

// promodefinition has no text to match, so EnumFromText reaches it only as the default. IsEnumText
// still accepts "promodefinition", because RecordForm falls back to the lower-case name.
template <>
struct EnumTable<tkPromoUsageLimitTarget> {
  using E = tkPromoUsageLimitTarget;
  static constexpr E kDefault = E::promodefinition;
  static constexpr std::array<EnumEntry<E>, 4> kEntries{{
      {E::promodefinition, "promodefinition", ""},
      {E::store, "store", "store"},
      {E::loyaltycustomer, "loyaltycustomer", "loyaltycustomer"},
      {E::customer, "customer", "customer"},
  }};
};

template <>
struct EnumTable<tkPromoTriggerCondition> {
  using E = tkPromoTriggerCondition;
  static constexpr E kDefault = E::condition_and;
  static constexpr std::array<EnumEntry<E>, 2> kEntries{{
      {E::condition_and, "condition_and", "and"},
      {E::condition_or, "condition_or", "or"},
  }};
};

template <>
struct EnumTable<tkPromoRecursiveCountOperator> {
  using E = tkPromoRecursiveCountOperator;
  static constexpr E kDefault = E::operator_min;
  static constexpr std::array<EnumEntry<E>, 3> kEntries{{
      {E::operator_min, "operator_min", "min"},
      {E::operator_max, "operator_max", "max"},
      {E::operator_add, "operator_add", "add"},
  }};
};

template <>
struct EnumTable<tkDiscountSplitType> {
  using E = tkDiscountSplitType;
  static constexpr E kDefault = E::OnlyOnBenefitLines;
  static constexpr std::array<EnumEntry<E>, 3> kEntries{{
      {E::OnlyOnBenefitLines, "OnlyOnBenefitLines", "onlyonbenefitlines"},
      {E::OnlyOnTriggerLines, "OnlyOnTriggerLines", "onlyontriggerlines"},
      {E::BothOnTriggerAndBenefitLines, "BothOnTriggerAndBenefitLines", "bothontriggerandbenefitlines"},
  }};
};

// RoundNearest has no text either, so EnumTexts lists "ceil", "floor" and "roundnearest" for this
// type.
template <>
struct EnumTable<tkRoundingType> {
  using E = tkRoundingType;
  static constexpr E kDefault = E::RoundNearest;
  static constexpr std::array<EnumEntry<E>, 3> kEntries{{
      {E::RoundCeil, "RoundCeil", "ceil"},
      {E::RoundFloor, "RoundFloor", "floor"},
      {E::RoundNearest, "RoundNearest", ""},
  }};
};

// This table and the next have no kDefault, so EnumFromText and EnumDefault cannot be instantiated
// for their types; only EnumName is, at the end.
template <>
struct EnumTable<tkClusterType> {
  using E = tkClusterType;
  static constexpr std::array<EnumEntry<E>, 2> kEntries{{
      {E::ct_LoyaltyCustomer, "ct_LoyaltyCustomer", ""},
      {E::ct_Customer, "ct_Customer", ""},
  }};
};

template <>
struct EnumTable<tkClusterFilterType> {
  using E = tkClusterFilterType;
  static constexpr std::array<EnumEntry<E>, 2> kEntries{{
      {E::cft_list, "cft_list", ""},
      {E::cft_filter, "cft_filter", ""},
  }};
};

// The tables list every value in ordinal order, so the ordinal is the index.
template <typename E>
const EnumEntry<E>& Entry(E aValue) {
  // The checked access makes a value outside the table throw std::out_of_range, for example one
  // cast from a stray number.
  return EnumTable<E>::kEntries.at(static_cast<size_t>(aValue));
}

}  // namespace

template <typename E>
std::string_view EnumName(E aValue) {
  return Entry(aValue).fName;
}

template <typename E>
std::string_view EnumText(E aValue) {
  return Entry(aValue).fText;
}

template <typename E>
E EnumFromText(std::string_view aText) {
  const std::string lText = LowerCase(aText);
  for (const EnumEntry<E>& lEntry : EnumTable<E>::kEntries) {
    // Rows without a text are skipped, so an empty input falls through to the default instead of
    // matching the first such row.
    if (!lEntry.fText.empty() && lEntry.fText == lText) return lEntry.fValue;
  }
  return EnumTable<E>::kDefault;
}

// What a record writes for the entry: its record text, or its name in lower case when it has none.
template <typename E>
std::string RecordForm(const EnumEntry<E>& aEntry) {
  return aEntry.fText.empty() ? LowerCase(aEntry.fName) : std::string(aEntry.fText);
}

template <typename E>
bool IsEnumText(std::string_view aText) {
  if (aText.empty()) return true;
  const std::string lText = LowerCase(aText);
  // For a value without a record text this accepts the lower-case name, which EnumFromText does
  // not match. The two still agree because in the tables instantiated for both, the value without
  // a text is also kDefault: "roundnearest" is accepted here and reads as RoundNearest by default.
  // Giving an empty text to a value that is not the default would break that.
  for (const EnumEntry<E>& lEntry : EnumTable<E>::kEntries)
    if (RecordForm(lEntry) == lText) return true;
  return false;
}

template <typename E>
std::vector<std::string> EnumTexts() {
  std::vector<std::string> lTexts;
  for (const EnumEntry<E>& lEntry : EnumTable<E>::kEntries) lTexts.push_back(RecordForm(lEntry));
  return lTexts;
}

template <typename E>
E EnumDefault() {
  return EnumTable<E>::kDefault;
}

// Instantiates the whole set of functions for one type. An enumeration that is given a table but
// no line below compiles here, yet its users fail to link.
#define PROMOE_ENUM_TEXT_FORMS(E)                   \
  template std::string_view EnumName<E>(E);         \
  template std::string_view EnumText<E>(E);         \
  template E EnumFromText<E>(std::string_view);     \
  template bool IsEnumText<E>(std::string_view);    \
  template std::vector<std::string> EnumTexts<E>(); \
  template E EnumDefault<E>();

PROMOE_ENUM_TEXT_FORMS(tkPromoType)
PROMOE_ENUM_TEXT_FORMS(tkPromoTriggerType)
PROMOE_ENUM_TEXT_FORMS(tkPromoSelectRule)
PROMOE_ENUM_TEXT_FORMS(tkPromoBenefitType)
PROMOE_ENUM_TEXT_FORMS(tkPromoBenefitTarget)
PROMOE_ENUM_TEXT_FORMS(tkPromoUsageLimitTarget)
PROMOE_ENUM_TEXT_FORMS(tkPromoTriggerCondition)
PROMOE_ENUM_TEXT_FORMS(tkPromoRecursiveCountOperator)
PROMOE_ENUM_TEXT_FORMS(tkDiscountSplitType)
PROMOE_ENUM_TEXT_FORMS(tkRoundingType)
#undef PROMOE_ENUM_TEXT_FORMS

template std::string_view EnumName<tkClusterType>(tkClusterType);
template std::string_view EnumName<tkClusterFilterType>(tkClusterFilterType);

// Everything but "yes" in some letter case is false, including an empty text, "true" and "yes"
// with blanks around it.
bool YesNoFromText(std::string_view aText) { return LowerCase(aText) == "yes"; }

int32_t DayOfWeekFromText(std::string_view aText) {
  static constexpr std::array<std::string_view, 7> kDays{"sunday",   "monday", "tuesday", "wednesday",
                                                         "thursday", "friday", "saturday"};
  const std::string lText = LowerCase(aText);
  for (size_t i = 0; i < kDays.size(); ++i) {
    // The array starts at Sunday and the result at 1, which leaves 0 free for "no such day":
    // "Wednesday" is found at index 3 and gives 4.
    if (kDays[i] == lText) return static_cast<int32_t>(i) + 1;
  }
  return 0;
}

}  // namespace promoe
