/*
 * Builds campaigns, promotion definitions and translations from JSON record texts. Each entry
 * point loads its text into a local JsonReader and wraps the record in a RecordReader, whose typed
 * getters fill the fields; nested lists come back as further RecordReaders that go to the small
 * Read functions. Those readers only refer to the loaded document, so they must not outlive the
 * JsonReader. Unknown enumeration texts fall back to defaults and can be reported, whereas a value
 * of the wrong kind where a list belongs throws.
 */
#include "catalogue/PromoRecordReader.h"

#include <nlohmann/json.hpp>
#include <stdexcept>

#include "base/TextUtils.h"
#include "catalogue/Translatable.h"
#include "catalogue/kPromoBenefit.h"
#include "catalogue/kPromoCampaign.h"
#include "catalogue/kPromoDefinition.h"
#include "platform/QuoteViewText.h"
#include "platform/tZR_Json.h"

namespace promoe {

namespace {

using Value = JsonReader::Value;

// Reads one record object of a document.
class RecordReader {
 public:
  // A null aRecord stands for the top level of the document. The JSON reader and the handler are
  // kept by reference and pointer, so both have to live longer than this object and the readers
  // that Elements makes from it.
  RecordReader(const JsonReader& aJson, const Value* aRecord, const UnknownTextHandler* aOnUnknownText = nullptr,
               std::string aPath = {})
      : fJson(aJson), fRecord(aRecord), fOnUnknownText(aOnUnknownText), fPath(std::move(aPath)) {}

  bool Has(std::string_view aKey) const { return fJson.ObjectExists(fRecord, aKey); }
  std::string Text(std::string_view aKey) const { return fJson.GetString(fRecord, aKey); }
  int32_t Integer(std::string_view aKey) const { return fJson.GetInteger(fRecord, aKey); }
  Currency Amount(std::string_view aKey) const { return fJson.GetCurrency(fRecord, aKey); }
  bool YesNo(std::string_view aKey) const { return YesNoFromText(Text(aKey)); }
  // Yes/no when the member holds a non-empty text, else aDefault.
  bool YesNoOr(std::string_view aKey, bool aDefault) const {
    // An absent member and an empty text both give aDefault, but any other text is judged by
    // YesNoFromText. With a default of true, "no" and "maybe" therefore both give false.
    const std::string lText = Has(aKey) ? Text(aKey) : std::string();
    return lText.empty() ? aDefault : YesNoFromText(lText);
  }
  // Reads an enumeration member and reports a text the type does not know, together with the value
  // used in its place. The result is the same with or without a handler, so reporting does not
  // influence loading.
  template <typename E>
  E Enum(std::string_view aKey) const {
    const std::string lText = Text(aKey);
    const E lValue = EnumFromText<E>(lText);
    // The pointer is null when the reader was built without a handler, and the function behind it
    // may itself be empty, so both are tested before the call. The handler gets the full path of
    // the member, such as "triggers[0].type".
    if (fOnUnknownText && *fOnUnknownText && !IsEnumText<E>(lText))
      (*fOnUnknownText)(fPath + std::string(aKey), lText, EnumName(lValue));
    return lValue;
  }
  // Times and date-times of a record that lacks the member read as 0.
  DateTime Time(std::string_view aKey) const { return Has(aKey) ? fJson.GetTime(fRecord, aKey) : DateTime(); }
  DateTime Moment(std::string_view aKey) const { return Has(aKey) ? fJson.GetDateTime(fRecord, aKey) : DateTime(); }
  // "<object>_code" when the record has it, else "<object>.code" when it has the object, else empty.
  std::string ClusterCode(const std::string& aObject) const {
    // The flat member wins as soon as it exists, even when its text is empty; the nested object is
    // looked at only when the flat member is absent.
    if (Has(aObject + "_code")) return Text(aObject + "_code");
    if (Has(aObject)) return Text(aObject + ".code");
    return {};
  }
  // The elements of a list member; none when the record lacks it or holds null there (or, with
  // aNullIsList false, only when it lacks it). Any other value where a list belongs makes the record
  // unreadable: read as no elements, it would silently change what the record means.
  std::vector<RecordReader> Elements(std::string_view aKey, bool aNullIsList = true) const {
    std::vector<RecordReader> lElements;
    if (!Has(aKey)) return lElements;
    const Value* lArray = fJson.GetArray(fRecord, aKey);
    if (lArray == nullptr) {
      // Null is told apart from other non-list values here: for an optional list it means no
      // elements, while a text or a number in the same place goes on to the throw.
      if (aNullIsList && fJson.GetValue(fRecord, aKey)->is_null()) return lElements;
      throw std::runtime_error("Member \"" + std::string(aKey) + "\" holds no list");
    }
    // The size before insertion is the index of the new element, so the first one gets "[0]".
    // Paths build up with each level: the second coupon type of the first trigger is read under
    // "triggers[0].coupontypes[1].".
    for (const Value& lElement : *lArray)
      lElements.emplace_back(fJson, &lElement, fOnUnknownText,
                             fPath + std::string(aKey) + "[" + std::to_string(lElements.size()) + "].");
    return lElements;
  }
  // Gives access to the raw JSON value, for lists whose elements are plain values and not objects
  // with members.
  const Value* Record() const { return fRecord; }

 private:
  const JsonReader& fJson;
  const Value* fRecord;
  const UnknownTextHandler* fOnUnknownText;  // may be null
  std::string fPath;                         // of this record inside the definition, "" at the top
};

// Appends to aRanges without clearing it. A range that lacks its start or end date is kept, with 0
// in that place.
void ReadDateRanges(const RecordReader& aRecord, std::string_view aKey, kDateRangeList& aRanges) {
  for (const RecordReader& lRange : aRecord.Elements(aKey)) {
    aRanges.push_back({lRange.Moment("daterange_startdate"), lRange.Moment("daterange_enddate")});
  }
}

void ReadWeekDays(const RecordReader& aRecord, std::string_view aKey, kPromoCampaignWeekDayList& aWeekDays) {
  for (const RecordReader& lDay : aRecord.Elements(aKey)) {
    // Only the exact text "No" leaves a day out; a day with any other text here is added to the
    // list.
    if (lDay.Text("enabled") == "No") continue;
    // A day name that is not recognised is still added, with day number 0, and so does not turn
    // into some other weekday.
    aWeekDays.push_back(
        {DayOfWeekFromText(lDay.Text("dayofweek")), lDay.Time("timerange_starttime"), lDay.Time("timerange_endtime")});
  }
}

// Serves two members of a definition that share one record shape: the promotions counted in the
// period limit and the cumulation exceptions.
std::vector<kPromoCumulateException> ReadExceptions(const RecordReader& aRecord, std::string_view aKey) {
  std::vector<kPromoCumulateException> lExceptions;
  for (const RecordReader& lException : aRecord.Elements(aKey)) {
    lExceptions.push_back({lException.Text("promogroup_code"), lException.Text("promo_code")});
  }
  return lExceptions;
}

// Each store of the list as a quoted query literal. A string value gives its content, any other value
// its JSON text; quotes inside are doubled so the code stays one literal of the usage filter.
std::vector<std::string> ReadQuotedStores(const RecordReader& aRecord, std::string_view aKey) {
  std::vector<std::string> lStores;
  for (const RecordReader& lStore : aRecord.Elements(aKey)) {
    // Elements may be texts or other JSON values: "O'Neil" becomes 'O''Neil' and the number 12
    // becomes '12'. Without the is_string test a text would keep its JSON double quotes inside the
    // literal.
    const Value& lValue = *lStore.Record();
    lStores.push_back("'" + QuoteViewText(lValue.is_string() ? lValue.get<std::string>() : lValue.dump()) + "'");
  }
  return lStores;
}

// Fills one trigger and may also set a field of the definition it belongs to, which is why the
// definition is passed in and not only the record.
kPromoTrigger ReadTrigger(const RecordReader& aRecord, kPromoDefinition& aDefinition) {
  kPromoTrigger lTrigger;
  lTrigger.fType = aRecord.Enum<tkPromoTriggerType>("type");
  lTrigger.fSelectRule = aRecord.Enum<tkPromoSelectRule>("selectrule");
  lTrigger.fProductCluster_Code = aRecord.ClusterCode("productcluster");
  lTrigger.fProductsQuantity = aRecord.Amount("productsquantity_value");
  lTrigger.fProductsAmount = aRecord.Amount("productsamount_value");
  lTrigger.fQuantityOnSameProduct = aRecord.YesNo("quantityonsameproduct");
  lTrigger.fIgnoreInRecursiveCount = aRecord.YesNo("ignoreinrecursivecount");
  lTrigger.fIgnoreInCumulativeLogic = aRecord.YesNo("ignoreincumulativelogic");
  for (const RecordReader& lCoupon : aRecord.Elements("coupontypes")) {
    lTrigger.fCouponTypes.push_back({lCoupon.Text("coupontype_code"), lCoupon.Integer("quantity_value")});
    // The first flagged coupon type with a non-empty code wins, across all triggers of the
    // definition, since later ones find the field already filled. The order of triggers and coupon
    // types in the record therefore matters.
    if (lCoupon.YesNoOr("usetolimitpromousage", /*aDefault=*/false) && aDefinition.fCouponTypeUsedToLimitPromo.empty())
      aDefinition.fCouponTypeUsedToLimitPromo = lTrigger.fCouponTypes.back().fCode;
  }
  for (const RecordReader& lTender : aRecord.Elements("tendertypes")) {
    // Tender amounts are read as whole numbers and then converted, unlike the trigger's own
    // quantity and amount, which are read as Currency.
    lTrigger.fTenderTypes.push_back(
        {lTender.Text("tendertype_code"), Currency::FromInt(lTender.Integer("amount_value"))});
  }
  return lTrigger;
}

// Tells which benefit types may carry the return request flag: DiscountPercentage, FixedUnitPrice
// and the unbroken run of ordinals 4 to 10, from DiscountPercentageOnLessExpensive to
// FixedUnitPriceOnMostExpensive. DiscountAmount (1), GlobalAmount (3) and everything from
// ApplyPriceList (11) on are left out. The range test depends on the order of the enumeration, so
// a type inserted inside that run would be included without any change here.
bool TakesReturnRequest(tkPromoBenefitType aType) {
  const auto lOrdinal = static_cast<int>(aType);
  return aType == tkPromoBenefitType::DiscountPercentage || aType == tkPromoBenefitType::FixedUnitPrice ||
         (lOrdinal >= static_cast<int>(tkPromoBenefitType::DiscountPercentageOnLessExpensive) &&
          lOrdinal <= static_cast<int>(tkPromoBenefitType::FixedUnitPriceOnMostExpensive));
}

kPromoBenefit ReadBenefit(const RecordReader& aRecord) {
  kPromoBenefit lBenefit;
  lBenefit.fVbId = aRecord.Text("id");
  lBenefit.fType = aRecord.Enum<tkPromoBenefitType>("type");
  lBenefit.fReceiptDescription = aRecord.Text("receiptdescription");
  lBenefit.fTarget = aRecord.Enum<tkPromoBenefitTarget>("target");
  lBenefit.fTargetProductCluster_Code = aRecord.ClusterCode("targetproductcluster");
  lBenefit.fSelectRule = aRecord.Enum<tkPromoSelectRule>("selectrule");
  lBenefit.fPercentage = aRecord.Amount("percentage");
  lBenefit.fAmount = aRecord.Amount("amount_value");
  lBenefit.fDiscountReasonCode_Code = aRecord.Text("discountreasoncode_code");
  lBenefit.fPriceGroup_Code = aRecord.Text("pricegroup_code");
  lBenefit.fLoyaltyProgram_Code = aRecord.Text("loyaltyprogram_code");
  lBenefit.fLoyaltyPoints = aRecord.Amount("loyaltypoints");
  lBenefit.fLoyaltyPointsAmountStep = aRecord.Amount("loyaltypointsamountstep_value");
  lBenefit.fLoyaltyPointsMultiplier = aRecord.Integer("loyaltypointsmultiplier");
  lBenefit.fLoyaltyTransactionReasonCode_Code = aRecord.Text("loyaltytransactionreasoncode_code");
  lBenefit.fCouponRule_Code = aRecord.Text("coupongenerationrule_code");
  // Two member names can hold the coupon rule; "couponrule_code" counts only when
  // "coupongenerationrule_code" gave an empty text.
  if (lBenefit.fCouponRule_Code.empty()) lBenefit.fCouponRule_Code = aRecord.Text("couponrule_code");
  lBenefit.fMessage_Code = aRecord.Text("message_code");
  lBenefit.fContest_Code = aRecord.Text("contest_code");
  lBenefit.fNrRaffleTickets = aRecord.Integer("nrtickets");
  lBenefit.fAtLeastOneTicketAvailable = aRecord.YesNo("atleastoneticketavailable");
  lBenefit.fReceiptComment_Code = aRecord.Text("receiptcomment_code");
  lBenefit.fRaffle_Code = aRecord.Text("raffle_code");
  lBenefit.fNrItems = Currency::FromInt(aRecord.Integer("nritems"));
  lBenefit.fGroupByTriggerLinesProduct = aRecord.YesNo("groupbytriggerlinesproduct");
  lBenefit.fApplyBestProductsGroupingForCustomer = aRecord.YesNo("applybestproductsgroupingforcustomer");
  lBenefit.fSplitDiscountAmountRecursively = aRecord.YesNo("splitdiscountamountrecursively");
  // Needs fType, so it has to come after the type has been read. For a type that
  // TakesReturnRequest rejects, the flag is false whatever the record says.
  lBenefit.fReturnRequest = TakesReturnRequest(lBenefit.fType) && aRecord.YesNo("returnrequest");
  // The presence of "applyrounding" decides whether the rounding members are read, not its value:
  // with "no" they are still filled in, and without the member the fields keep what kPromoBenefit
  // was constructed with.
  if (aRecord.Has("applyrounding")) {
    lBenefit.fApplyRounding = aRecord.YesNo("applyrounding");
    lBenefit.fRoundingValue = aRecord.Amount("rounding_roundingvalue");
    lBenefit.fRoundingType = aRecord.Enum<tkRoundingType>("rounding_roundingtype");
    lBenefit.fRoundingUseIntermediateValue = aRecord.YesNo("rounding_useintermediatevalue");
  }
  // An absent member gets the same value that an unknown text would read as, but without going
  // through Enum and its report.
  lBenefit.fDiscountSplitType = aRecord.Has("discountsplittype")
                                    ? aRecord.Enum<tkDiscountSplitType>("discountsplittype")
                                    : tkDiscountSplitType::OnlyOnBenefitLines;
  return lBenefit;
}

}  // namespace

std::unique_ptr<kPromoCampaign> ReadPromoCampaign(std::string_view aText) {
  // An array would be read under the member "array" and give a campaign of empty members.
  const size_t lFirst = aText.find_first_not_of(" \t\r\n");
  // Leading white space is skipped first, so an array that starts on a later line is caught as
  // well.
  if (lFirst != std::string_view::npos && aText[lFirst] == '[')
    throw std::runtime_error("A campaign record is one object, not an array");
  JsonReader lJson;
  lJson.Load(aText);
  // The null record makes the getters read the top-level object directly, whereas a definition is
  // read from the first element of an array.
  const RecordReader lRecord(lJson, nullptr);
  auto lCampaign = std::make_unique<kPromoCampaign>();
  lCampaign->fCode = lRecord.Text("code");
  lCampaign->fDescription = lRecord.Text("description");
  lCampaign->fSalesPromoCampaign_Code = lRecord.Text("salespromocampaign_code");
  lCampaign->fCampaignGroup_code = lRecord.Text("campaigngroup_code");
  // Validity and delivery have the same three parts (date ranges, a time range and weekdays) and
  // go through the same helpers, so a change in a helper affects both.
  ReadDateRanges(lRecord, "dateranges", lCampaign->fValidityDateRanges);
  lCampaign->fStartTime = lRecord.Time("timerange_starttime");
  lCampaign->fEndTime = lRecord.Time("timerange_endtime");
  ReadDateRanges(lRecord, "deliverydateranges", lCampaign->fDeliveryDateRanges);
  lCampaign->fDeliveryStartTime = lRecord.Time("deliverytimerange_starttime");
  lCampaign->fDeliveryEndTime = lRecord.Time("deliverytimerange_endtime");
  ReadWeekDays(lRecord, "weekdays", lCampaign->fWeekDays);
  ReadWeekDays(lRecord, "deliveryweekdays", lCampaign->fDeliveryWeekDays);
  return lCampaign;
}

std::unique_ptr<kPromoDefinition> ReadPromoDefinition(std::string_view aText, bool aLoadTestPromo,
                                                      const std::function<void(kPromoBenefit&)>& aOnBenefit,
                                                      const UnknownTextHandler& aOnUnknownText) {
  JsonReader lJson;
  lJson.Load(aText);
  const Value* lArray = lJson.GetArray(nullptr, "array");
  // No array or an empty one gives a null pointer and no exception, so callers must test the
  // result. Of a longer array only the first element is read.
  if (lArray == nullptr || lArray->empty()) return nullptr;
  const RecordReader lRecord(lJson, &lArray->front(), &aOnUnknownText);
  auto lDefinition = std::make_unique<kPromoDefinition>();
  kPromoDefinition& d = *lDefinition;
  d.fCode = lRecord.Text("code");
  d.fDescription = lRecord.Text("description");
  d.fSalesPromo_Code = lRecord.Text("salespromo_code");
  d.fPromoType = lRecord.Enum<tkPromoType>("promotype");
  d.fReceiptDescription = lRecord.Text("receiptdescription");
  if (lRecord.Has("receiptdescriptiontranslatable"))
    d.fReceiptDescriptionTranslable = lRecord.Text("receiptdescriptiontranslatable");
  d.fGroup_Code = lRecord.Text("group_code");
  d.fPriority = lRecord.Integer("priority");
  const std::string lEnabled = LowerCase(lRecord.Text("enabled"));
  // A "test" promotion counts as enabled only when the caller asks for test promotions. A disabled
  // definition is still read in full and returned, so it is for the caller to look at fEnabled.
  d.fEnabled = lEnabled == "yes" || (aLoadTestPromo && lEnabled == "test");
  d.fTransactionUsageLimit = lRecord.Integer("transactionusagelimit");
  d.fPeriodUsageLimit = lRecord.Integer("periodusagelimit");
  d.fPeriodUsageLimitTarget = lRecord.Enum<tkPromoUsageLimitTarget>("periodusagelimittarget");
  d.fPeriodUsageLimitOnDeliveryDate = lRecord.YesNo("periodusagelimitondeliverydate");
  d.fTriggerComponentsCondition = lRecord.Enum<tkPromoTriggerCondition>("triggerscondition");
  d.fRecursiveCountOperator = lRecord.Enum<tkPromoRecursiveCountOperator>("recursivecountoperator");
  // Unlike the two flags after it, this one is true when the record says nothing, so suspended
  // customers are shut out only by an explicit text other than "yes".
  d.fAvailableToSuspendedCustomers = lRecord.YesNoOr("availabletosuspendedcustomers", /*aDefault=*/true);
  d.fExcludePromoItems = lRecord.YesNoOr("excludepromoitems", /*aDefault=*/false);
  d.fForcePromoChoice = lRecord.YesNoOr("forcepromochoice", /*aDefault=*/false);
  d.fPeriodUsageLimitPromoDefinitions = ReadExceptions(lRecord, "periodusagelimitpromodefinitions");
  d.fPeriodUsageLimitStores = ReadQuotedStores(lRecord, "periodusagelimitstores");
  d.fPeriodDateStartFormula = lRecord.Text("perioddatestartformula");
  d.fPeriodDateEndFormula = lRecord.Text("perioddateendformula");
  d.fCumulateWithOtherPromos = lRecord.YesNo("cumulatewithotherpromos");
  d.fStrictlyNotCumulative = lRecord.YesNo("strictlynotcumulative");
  d.fCleanTriggersNotInvolved = lRecord.YesNo("cleantriggersnotinvolved");
  d.fLoyaltyCustomers_Cluster_Code = lRecord.ClusterCode("loyaltycustomers");
  d.fCustomers_Cluster_Code = lRecord.ClusterCode("customers");
  if (lRecord.Has("usagelimitrule_code")) d.fUsageLimitRule_Code = lRecord.Text("usagelimitrule_code");
  d.fCumulateExceptions = ReadExceptions(lRecord, "cumulateexceptions");
  // A definition is its triggers and benefits: where they stand, they are lists, never null.
  for (const RecordReader& lTrigger : lRecord.Elements("triggers", /*aNullIsList=*/false))
    d.fTriggerList.push_back(ReadTrigger(lTrigger, d));
  // A definition without this member gets an empty list, but a null here throws, and the partly
  // filled definition is released by its unique_ptr.
  for (const RecordReader& lElement : lRecord.Elements("benefits", /*aNullIsList=*/false)) {
    kPromoBenefit lBenefit = ReadBenefit(lElement);
    // The callback runs before the benefit is moved into the list, so changes it makes are kept.
    // The address it sees is that of the local object, not of the stored benefit, and must not be
    // held on to.
    if (aOnBenefit) aOnBenefit(lBenefit);
    d.fBenefitList.push_back(std::move(lBenefit));
  }
  return lDefinition;
}

void ReadTranslations(std::string_view aText, const std::vector<std::string>& aFields, Translatable& aTranslatable) {
  JsonReader lJson;
  lJson.Load(aText);
  const Value* lArray = lJson.GetArray(nullptr, "array");
  // Without a list there is nothing to add, and aTranslatable stays as the caller passed it.
  if (lArray == nullptr) return;
  for (const Value& lElement : *lArray) {
    const RecordReader lRecord(lJson, &lElement);
    // Lower-casing the language code puts records for "EN" and "en" under the same entry.
    auto& lLanguage = aTranslatable[LowerCase(lRecord.Text("languageid_code"))];
    for (const std::string& lField : aFields) {
      // try_emplace does not overwrite, so the first text for a field and language stays, whether
      // it came from an earlier element or was there before the call. Fields the element lacks are
      // passed over, which leaves them open for a later element of the same language.
      if (lRecord.Has(lField)) lLanguage.try_emplace(lField, lRecord.Text(lField));
    }
  }
}

}  // namespace promoe
