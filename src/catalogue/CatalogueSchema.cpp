/*
 * Describes the catalogue's JSON records as data: their fields, types, meanings, enumerations and
 * references to other records. Small helpers build the field entries, BuildRecords puts them
 * together in one table, and the public functions give read access to it. The enumerations live in
 * a table of their own, which the record table points into. Both tables are built on first use and
 * then stay unchanged, so references and pointers into them remain valid until the program ends.
 * Lists refer to their element record by name, which a reader resolves with CatalogueRecord.
 */
#include "catalogue/CatalogueSchema.h"

#include <stdexcept>

#include "catalogue/PromoEnums.h"

namespace promoe {

namespace {

// Texts and default come from the enumeration's own declarations, so new values show up here
// without a change. Only the name is typed by hand, and it must match the name the field entries
// use.
template <typename E>
EnumerationSchema MakeEnumeration(std::string aName) {
  return {std::move(aName), EnumTexts<E>(), std::string(EnumName(EnumDefault<E>()))};
}

// Both the record table and the public accessor go through this function, so a field's enumeration
// pointer and the public list show the same objects and can be compared by address.
const std::vector<EnumerationSchema>& Enumerations() {
  // A local static is built once, on the first call, even when several threads arrive together.
  // Being const, the vector never grows, so pointers to its elements do not move. A new
  // enumeration must be added here before a field can name it.
  static const std::vector<EnumerationSchema> kEnumerations = {
      MakeEnumeration<tkPromoType>("tkPromoType"),
      MakeEnumeration<tkPromoTriggerType>("tkPromoTriggerType"),
      MakeEnumeration<tkPromoSelectRule>("tkPromoSelectRule"),
      MakeEnumeration<tkPromoBenefitType>("tkPromoBenefitType"),
      MakeEnumeration<tkPromoBenefitTarget>("tkPromoBenefitTarget"),
      MakeEnumeration<tkPromoUsageLimitTarget>("tkPromoUsageLimitTarget"),
      MakeEnumeration<tkPromoTriggerCondition>("tkPromoTriggerCondition"),
      MakeEnumeration<tkPromoRecursiveCountOperator>("tkPromoRecursiveCountOperator"),
      MakeEnumeration<tkDiscountSplitType>("tkDiscountSplitType"),
      MakeEnumeration<tkRoundingType>("tkRoundingType"),
  };
  return kEnumerations;
}

// Turns a name into a pointer while the record table is being built: "tkPromoType" yields the
// first element. The comparison is exact, including case.
const EnumerationSchema* Enum(std::string_view aName) {
  for (const EnumerationSchema& lEnumeration : Enumerations())
    if (lEnumeration.fName == aName) return &lEnumeration;
  // A wrong name stops the building of the whole record table instead of leaving a field without
  // its enumeration. The exception leaves the first call that needs the table, and the next call
  // tries to build it again.
  throw std::out_of_range("no enumeration " + std::string(aName));
}

using enum FieldType;
using R = FieldReference;

// For plain values, with a reference when the text is a code that points to something else. The
// enumeration stays null and the element name empty, so a field of type Enumeration or List must
// come from one of the two helpers below.
FieldSchema F(std::string aName, FieldType aType, std::string aMeaning, R aReference = R::None) {
  // The values fill the members by position, here and in the two helpers below. A member added in
  // the middle of FieldSchema shifts all three.
  return {std::move(aName), aType, std::move(aMeaning), nullptr, {}, aReference};
}
// The pointer is found while the table is built and is not owned by the field. It stays valid
// because the enumeration table is finished before the record table and so is also destroyed after
// it.
FieldSchema E(std::string aName, std::string_view aEnumeration, std::string aMeaning) {
  return {std::move(aName), Enumeration, std::move(aMeaning), Enum(aEnumeration), {}, R::None};
}
// The element is the name of another record in the same table, kept as text. It is not checked
// here: a misspelt name shows only when someone looks it up with CatalogueRecord.
FieldSchema L(std::string aName, std::string aElement, std::string aMeaning) {
  return {std::move(aName), List, std::move(aMeaning), nullptr, std::move(aElement), R::None};
}

// Each entry is a record name, its description and its fields. The meanings are prose for readers:
// limits and fallbacks told in them, such as one code being used when another is empty, are not
// enforced by this table and must be kept in step with the code that reads the catalogue. Record
// names are the keys for CatalogueRecord, so renaming one also means changing each list that names
// it as its element.
std::vector<RecordSchema> BuildRecords() {
  // The records link, campaign and definition stand at the top; the others are reached through
  // lists. From "definition", the field "triggers" names the record "trigger", whose field
  // "coupontypes" names "coupon type". Some element records serve two lists: "date range" and
  // "week day" describe both the transaction and the delivery side of a campaign, and "cumulation
  // exception" two lists of a definition, so a change to one of them applies to both uses. The
  // field periodusagelimitstores is a CodeList and has no element record.
  return {
      {"link",
       "kPromoLink.json: offers a definition through a campaign on a channel in the stores of a cluster",
       {
           F("promocampaign", Text, "campaign code", R::Campaign),
           F("promodefinition", Text, "definition code", R::Definition),
           F("channel", Text, "sales channel code; empty for every channel", R::SalesChannel),
           F("storecluster", Text, "store cluster code; only the served stores of the cluster count", R::StoreCluster),
       }},
      {"campaign",
       "one kPromoCampaign record: when the promotions it offers are valid",
       {
           F("code", Text, "campaign code"),
           F("description", Text, "description"),
           F("salespromocampaign_code", Text, "sales campaign code written on discounts and benefits"),
           F("campaigngroup_code", Text, "campaign group"),
           L("dateranges", "date range", "date ranges in which the campaign is valid, by transaction date"),
           F("timerange_starttime", Time, "daily start of validity; start and end both empty: all day"),
           F("timerange_endtime", Time, "daily end of validity"),
           L("deliverydateranges", "date range", "validity periods of the delivery date"),
           F("deliverytimerange_starttime", Time, "daily start of delivery validity"),
           F("deliverytimerange_endtime", Time, "daily end of delivery validity"),
           L("weekdays", "week day", "enabled week days with their own time windows"),
           L("deliveryweekdays", "week day", "days of the week for the delivery date"),
       }},
      {"definition",
       "one kPromoDefinition record (the first of the answer's array): what a promotion asks and gives",
       {
           F("code", Text, "definition code"),
           F("description", Text, "description"),
           F("salespromo_code", Text, "sales promotion code written on discounts and benefits"),
           E("promotype", "tkPromoType", "whether the promotion repeats within a transaction"),
           F("receiptdescription", Text, "receipt text"),
           F("receiptdescriptiontranslatable", Text, "receipt text to translate, when present"),
           F("group_code", Text, "promotion group, for cumulation exceptions and usage limits"),
           F("priority", Integer, "higher priorities are tried first"),
           F("enabled", Text,
             "\"yes\" (any case); \"test\" too with LoadTestPromo; a disabled definition is not loaded"),
           F("transactionusagelimit", Integer,
             "most applications within one transaction; counts when above 0 and no usagelimitrule_code is set"),
           F("periodusagelimit", Integer,
             "most applications within the limit period; counts when above 0 and no usagelimitrule_code is set"),
           E("periodusagelimittarget", "tkPromoUsageLimitTarget", "whose uses count toward the period limit"),
           F("periodusagelimitondeliverydate", YesNo, "the period is judged on the delivery date"),
           E("triggerscondition", "tkPromoTriggerCondition", "whether all triggers or any must hold"),
           E("recursivecountoperator", "tkPromoRecursiveCountOperator", "how the triggers' repeat counts combine"),
           F("availabletosuspendedcustomers", YesNo,
             "available to customers flagged as suspended; empty or absent: yes"),
           F("excludepromoitems", YesNo, "passed to the selection of promotion-enabled lines"),
           F("forcepromochoice", YesNo, "forces the choice step when several alternatives exist"),
           L("periodusagelimitpromodefinitions", "cumulation exception",
             "definitions whose uses share the period limit"),
           F("periodusagelimitstores", CodeList, "stores whose uses count toward the period limit"),
           F("perioddatestartformula", Text, "start of the usage period, as a date formula"),
           F("perioddateendformula", Text, "end of the usage period, as a date formula"),
           F("cumulatewithotherpromos", YesNo, "cumulation setting of the definition"),
           F("strictlynotcumulative", YesNo, "strict non-cumulation"),
           F("cleantriggersnotinvolved", YesNo, "trigger lines not involved are cleaned after analysis"),
           F("loyaltycustomers_code", Text, "loyalty customer cluster (also read from loyaltycustomers.code)",
             R::LoyaltyCustomerCluster),
           F("customers_code", Text, "customer cluster (also read from customers.code)", R::CustomerCluster),
           F("usagelimitrule_code", Text, "usage-limit rule of the platform"),
           L("cumulateexceptions", "cumulation exception",
             "definitions or groups that are exceptions to the cumulation setting"),
           L("triggers", "trigger", "what the basket must hold; a list, never null"),
           L("benefits", "benefit", "what the promotion gives; a list, never null"),
       }},
      {"cumulation exception",
       "an element of a definition's cumulateexceptions or periodusagelimitpromodefinitions",
       {
           F("promogroup_code", Text, "promotion group"),
           F("promo_code", Text, "definition code", R::Definition),
       }},
      {"trigger",
       "an element of a definition's triggers",
       {
           E("type", "tkPromoTriggerType", "what the trigger counts"),
           E("selectrule", "tkPromoSelectRule", "whether the cluster's products are taken or left out"),
           F("productcluster_code", Text, "product cluster (also read from productcluster.code)", R::ProductCluster),
           F("productsquantity_value", Amount, "quantity needed"),
           F("productsamount_value", Amount, "amount needed"),
           F("quantityonsameproduct", YesNo, "same-product quantity flag"),
           F("ignoreinrecursivecount", YesNo, "left out of the repeat count"),
           F("ignoreincumulativelogic", YesNo, "left out of the cumulation rules"),
           L("coupontypes", "coupon type", "coupon types that fire the trigger (OnCouponType)"),
           L("tendertypes", "tender type", "payment types that fire the trigger (OnPaymentType)"),
       }},
      {"coupon type",
       "an element of a trigger's coupontypes",
       {
           F("coupontype_code", Text, "coupon type"),
           F("quantity_value", Integer, "coupons needed"),
           F("usetolimitpromousage", YesNo, "the first such coupon type limits the promotion's usage"),
       }},
      {"tender type",
       "an element of a trigger's tendertypes",
       {
           F("tendertype_code", Text, "tender type"),
           F("amount_value", Integer, "amount required, whole units"),
       }},
      {"benefit",
       "an element of a definition's benefits",
       {
           F("id", Text, "benefit id, unique in the definition"),
           E("type", "tkPromoBenefitType", "the kind of benefit; selects the calculator"),
           F("receiptdescription", Text, "receipt text"),
           E("target", "tkPromoBenefitTarget", "which lines receive the benefit"),
           F("targetproductcluster_code", Text,
             "product cluster of the receiving lines (also targetproductcluster.code)", R::ProductCluster),
           E("selectrule", "tkPromoSelectRule", "whether the cluster's products are taken or left out"),
           F("percentage", Amount, "discount percentage"),
           F("amount_value", Amount, "discount amount, fixed price or global amount"),
           F("discountreasoncode_code", Text, "reason code written on discounts"),
           F("pricegroup_code", Text, "price group of ApplyPriceList", R::PriceGroup),
           F("loyaltyprogram_code", Text, "loyalty programme of the points"),
           F("loyaltypoints", Amount, "points given"),
           F("loyaltypointsamountstep_value", Amount, "amount step per grant of points"),
           F("loyaltypointsmultiplier", Integer, "points multiplier"),
           F("loyaltytransactionreasoncode_code", Text, "reason code of the points"),
           F("coupongenerationrule_code", Text, "coupon rule of Coupon; couponrule_code when empty"),
           F("couponrule_code", Text, "coupon rule, when coupongenerationrule_code is empty"),
           F("message_code", Text, "message of Message"),
           F("contest_code", Text, "contest of RaffleTicket"),
           F("nrtickets", Integer, "raffle tickets given"),
           F("atleastoneticketavailable", YesNo, "passed to the raffle-ticket request"),
           F("receiptcomment_code", Text, "receipt comment"),
           F("raffle_code", Text, "raffle of RaffleTicket"),
           F("nritems", Integer, "number of items of the benefit, whole units"),
           F("groupbytriggerlinesproduct", YesNo, "benefit lines grouped by trigger-line product"),
           F("applybestproductsgroupingforcustomer", YesNo, "best grouping for the customer"),
           F("splitdiscountamountrecursively", YesNo,
             "DiscountAmountOnEachLine: per-line form when set, proportional when not"),
           F("returnrequest", YesNo,
             "return-request flag; read for DiscountPercentage, FixedUnitPrice and types 4 to 10 only"),
           F("applyrounding", YesNo,
             "round the result to a grid; the rounding_ members are read only when this member is present"),
           F("rounding_roundingvalue", Amount, "grid step"),
           E("rounding_roundingtype", "tkRoundingType", "rounding direction"),
           F("rounding_useintermediatevalue", YesNo, "option of the grid rounding: use the intermediate value"),
           E("discountsplittype", "tkDiscountSplitType", "over which lines the discount is spread"),
       }},
      {"date range",
       "an element of a campaign's dateranges or deliverydateranges",
       {
           F("daterange_startdate", DateTime, "first day"),
           F("daterange_enddate", DateTime,
             "last day (compared with the whole-day part of the date); not before the start"),
       }},
      {"week day",
       "an element of a campaign's weekdays or deliveryweekdays",
       {
           F("dayofweek", DayName, "\"monday\" ... \"sunday\""),
           F("enabled", YesNo, "\"No\" leaves the day out"),
           F("timerange_starttime", Time, "start on that day"),
           F("timerange_endtime", Time, "end on that day"),
       }},
  };
}

}  // namespace

// The first call also builds the enumeration table, since the enumeration fields look their
// entries up in it. A failure there comes out of this call.
const std::vector<RecordSchema>& CatalogueRecords() {
  static const std::vector<RecordSchema> kRecords = BuildRecords();
  return kRecords;
}

// Compares names exactly and walks the table from the start, which is enough for so few records.
// Element names contain spaces, as in "coupon type", and must be passed that way. The reference
// points into the shared table, so the caller need not copy the record.
const RecordSchema& CatalogueRecord(std::string_view aName) {
  for (const RecordSchema& lRecord : CatalogueRecords())
    if (lRecord.fName == aName) return lRecord;
  // An unknown name is reported by an exception, so callers never get an empty record; code that
  // only wants to test for a name should go through CatalogueRecords instead.
  throw std::out_of_range("no catalogue record " + std::string(aName));
}

// Gives out the very table the fields point into, with each enumeration's texts and default.
const std::vector<EnumerationSchema>& CatalogueEnumerations() { return Enumerations(); }

// Gives the readable name of what a field's code refers to. "campaign" and "definition" are also
// record names in the table above, while the others, such as "store cluster", have no record there
// and would make CatalogueRecord throw. The views point to string literals, so they stay valid for
// the whole run.
std::string_view FieldReferenceName(FieldReference aReference) {
  // There is no default case, which lets a compiler with that warning enabled point out an
  // enumerator added without a name.
  switch (aReference) {
    // Most fields refer to nothing; the empty text lets callers test for that without looking at
    // the enumerator.
    case FieldReference::None:
      return "";
    case FieldReference::Campaign:
      return "campaign";
    case FieldReference::Definition:
      return "definition";
    case FieldReference::StoreCluster:
      return "store cluster";
    case FieldReference::ProductCluster:
      return "product cluster";
    case FieldReference::CustomerCluster:
      return "customer cluster";
    case FieldReference::LoyaltyCustomerCluster:
      return "loyalty customer cluster";
    case FieldReference::PriceGroup:
      return "price group";
    case FieldReference::SalesChannel:
      return "sales channel";
  }
  // Reached only by a value outside the enumerators above, which is then treated like no
  // reference.
  return "";
}

}  // namespace promoe
