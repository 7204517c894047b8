#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace promoe {

// Enumerations of the promotion catalogue. Each value has its declared name (EnumName, used in
// reports and traces) and, for most, a record text: its lower-case form as the platform's records
// write it (EnumText). Reading a record text (EnumFromText) lower-cases it first; a text that
// matches no value gives the type's default, named on each type below. A freshly constructed
// catalogue object holds ordinal 0 until the loader sets the field.

// Whether a promotion applies repeatedly within one transaction. Default for unknown texts: notrecursive.
enum class tkPromoType : uint8_t {
  recursive = 0,     // "recursive"
  notrecursive = 1,  // "notrecursive"
};

// What a trigger counts. Default: OnProductQuantity.
enum class tkPromoTriggerType : uint8_t {
  OnProductQuantity = 0,  // "onproductquantity"
  OnProductAmount = 1,    // "onproductamount"
  OnCouponType = 2,       // "oncoupontype"
  OnPaymentType = 3,      // "onpaymenttype"
};

// Whether the lines of a product cluster are the ones taken or the ones left out. Default: Included.
enum class tkPromoSelectRule : uint8_t {
  Included = 0,  // "included"
  Excluded = 1,  // "excluded"
};

// Kind of benefit; selects the calculator. Record text: the name in lower case. Default: Message.
enum class tkPromoBenefitType : uint8_t {
  DiscountPercentage = 0,
  DiscountAmount = 1,
  FixedUnitPrice = 2,
  GlobalAmount = 3,
  DiscountPercentageOnLessExpensive = 4,
  DiscountPercentageOnMostExpensive = 5,
  DiscountAmountOnLessExpensive = 6,
  DiscountAmountOnMostExpensive = 7,
  DiscountAmountOnEachLine = 8,
  FixedUnitPriceOnLessExpensive = 9,
  FixedUnitPriceOnMostExpensive = 10,
  ApplyPriceList = 11,
  LoyaltyPoints = 12,
  LoyaltyPointsMultiplier = 13,
  Coupon = 14,
  Message = 15,
  RaffleTicket = 16,
};

// Which lines receive a benefit. Default: Triggers (so the plural "others" reads as Triggers).
enum class tkPromoBenefitTarget : uint8_t {
  Transaction = 0,  // "transaction"
  Triggers = 1,     // "triggers"
  Others = 2,       // "other", singular
};

// Whose uses count toward a period usage limit. Default: promodefinition.
enum class tkPromoUsageLimitTarget : uint8_t {
  promodefinition = 0,  // no record text
  store = 1,            // "store"
  loyaltycustomer = 2,  // "loyaltycustomer"
  customer = 3,         // "customer"
};

// Whether all triggers or any trigger must hold. Default: condition_and.
enum class tkPromoTriggerCondition : uint8_t {
  condition_and = 0,  // "and"
  condition_or = 1,   // "or"
};

// How the repeat counts of the triggers combine. Default: operator_min.
enum class tkPromoRecursiveCountOperator : uint8_t {
  operator_min = 0,  // "min"
  operator_max = 1,  // "max"
  operator_add = 2,  // "add"
};

// Over which lines a discount is spread. Default: OnlyOnBenefitLines.
enum class tkDiscountSplitType : uint8_t {
  OnlyOnBenefitLines = 0,            // "onlyonbenefitlines"
  OnlyOnTriggerLines = 1,            // "onlyontriggerlines"
  BothOnTriggerAndBenefitLines = 2,  // "bothontriggerandbenefitlines"
};

// Direction of price-grid rounding. Default: RoundNearest.
enum class tkRoundingType : uint8_t {
  RoundCeil = 0,     // "ceil"
  RoundFloor = 1,    // "floor"
  RoundNearest = 2,  // no record text
};

// Kind of customer cluster. No record text: kDynamicCluster reads and writes the names.
enum class tkClusterType : uint8_t {
  ct_LoyaltyCustomer = 0,
  ct_Customer = 1,
};

// How membership of a customer cluster is decided. No record text: see kDynamicCluster.
enum class tkClusterFilterType : uint8_t {
  cft_list = 0,    // a stored list of members
  cft_filter = 1,  // a filter text
};

// Declared name of a value ("OnProductQuantity", "condition_and").
template <typename E>
std::string_view EnumName(E aValue);

// Record text of a value (lower case); empty for the values that have none.
template <typename E>
std::string_view EnumText(E aValue);

// The value whose record text equals the lower-cased aText; the type's default otherwise.
template <typename E>
E EnumFromText(std::string_view aText);

// Whether a record may write aText for a value of E: empty (the member is absent), a record text,
// or the lower-cased name of a value that has none. Any other text reads as the type's default.
template <typename E>
bool IsEnumText(std::string_view aText);

// The texts a record may write for E, in ordinal order: the record text of each value, or the
// lower-cased name of one that has none; and the value an unknown text reads as.
template <typename E>
std::vector<std::string> EnumTexts();
template <typename E>
E EnumDefault();

// Yes/no flag of a record: true exactly when the lower-cased text is "yes".
bool YesNoFromText(std::string_view aText);

// English day name in any case ("monday") as 1 = Sunday ... 7 = Saturday; 0, which matches no
// day, for anything else.
int32_t DayOfWeekFromText(std::string_view aText);

}  // namespace promoe
