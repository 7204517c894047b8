/*
 * Answers the questions that come up while a transaction is priced: how often a promotion was
 * used, what a usage limit rule still allows, which raffle tickets to hand out and what a product
 * costs. Each look-up composes its view or command text, takes a new client from LookupClient and
 * reads the platform's answer. When the back-off refuses or the request fails, the caller gets a
 * neutral result instead: 0 uses, a default limit, no tickets or a price of -1. The look-ups share
 * the back-off, which can turn away any of them, and the price cache, which has its own lock.
 */
#include "catalogue/TransactionLookups.h"

#include <algorithm>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "base/TextUtils.h"
#include "catalogue/LoaderLog.h"
#include "catalogue/LoaderOptions.h"
#include "catalogue/PeriodDateFormula.h"
#include "catalogue/kDateRangeList.h"
#include "catalogue/kPromoDefinition.h"
#include "catalogue/tZR_BasketPromo.h"
#include "platform/CommandArguments.h"
#include "platform/QuoteViewText.h"
#include "platform/tZR_Json.h"
#include "platform/tZR_MorbelinClient.h"

namespace promoe {

namespace {

constexpr const char* kCrLf = "\r\n";

// Puts a value into a view as a quoted literal; QuoteViewText has to run first, since the value
// lands between the quotes of the filter text.
std::string Quoted(const std::string& aText) { return "'" + QuoteViewText(aText) + "'"; }

std::string JoinQuoted(const std::vector<std::string>& aTexts) {
  std::string lList;
  // The list being empty is a reliable test for the first item, because Quoted returns at least
  // its two quotes even for an empty text. The codes A and B become 'A','B'.
  for (const std::string& lText : aTexts) lList += (lList.empty() ? "" : ",") + Quoted(lText);
  return lList;
}

// The ranges as alternatives on one date field, inside the caller's "and(". Each range closes one
// parenthesis more than it opens; the platform continues a filter past its early close, and the
// texts stay as the platform has always received them.
std::string RangesCondition(const std::string& aField, const kDateRangeList& aRanges) {
  std::string lText;
  for (size_t i = 0; i < aRanges.size(); ++i) {
    const std::string lRange = "field(" + aField + ") ge(" + FormatPlatformDateTime(aRanges[i].fStart) +
                               ") and(field(" + aField + ") lt(" + FormatPlatformDateTime(aRanges[i].fEnd) + ")))";
    lText += i == 0 ? " " + lRange : " or(" + lRange + ")";
  }
  return lText;
}

// JSON string literal of a text, escaped.
std::string JsonText(const std::string& aText) {
  // The replace handler puts U+FFFD in place of invalid UTF-8, where the default handler would
  // throw; other non-ASCII characters stay as UTF-8 because ASCII-only output is off.
  return nlohmann::json(aText).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

// Composes the JSON body for the usage limit command. An empty list leaves its member out, and two
// empty lists give an empty text rather than "{}". Items a and b without basket promos give
// {"usageitemstoignore":["a","b"]}.
std::string UsageLimitPayload(const std::vector<std::string>& aUsageItemsToIgnore,
                              const std::vector<tZR_BasketPromo>& aBasketPromos) {
  std::vector<std::string> lMembers;
  if (!aUsageItemsToIgnore.empty()) {
    std::string lItems;
    for (const std::string& lItem : aUsageItemsToIgnore) lItems += (lItems.empty() ? "" : ",") + JsonText(lItem);
    lMembers.push_back("\"usageitemstoignore\":[" + lItems + "]");
  }
  if (!aBasketPromos.empty()) {
    std::string lPromos;
    for (const tZR_BasketPromo& lPromo : aBasketPromos) {
      lPromos += std::string(lPromos.empty() ? "" : ",") + "{\"promodefinition\":" + JsonText(lPromo.fPromoDefinition) +
                 ",\"usagelimitrule\":" + JsonText(lPromo.fUsageLimitRule) +
                 ",\"discountamount\":" + lPromo.fDiscountAmount.ToString() +
                 ",\"amountbeforediscount\":" + lPromo.fAmountBeforeDiscount.ToString() + "}";
    }
    lMembers.push_back("\"basketpromos\":[" + lPromos + "]");
  }
  if (lMembers.empty()) return {};
  std::string lPayload = "{";
  for (size_t i = 0; i < lMembers.size(); ++i) lPayload += (i == 0 ? "" : ",") + lMembers[i];
  return lPayload + "}";
}

// A price text with "." as decimal and "," as thousands separator.
Currency PriceFromText(const std::string& aText) {
  std::string lDigits = aText;
  // Every comma is dropped wherever it stands: "1,234.50" is parsed as 1234.50, and "12,50" as
  // 1250. Text that still cannot be parsed throws, which GetPrice logs and turns into -1.
  std::erase(lDigits, ',');
  const auto lPrice = Currency::Parse(lDigits);
  if (!lPrice) throw std::invalid_argument("'" + aText + "' is not a valid price");
  return *lPrice;
}

}  // namespace

TransactionLookups::TransactionLookups(const LoaderOptions& aOptions, LoaderLog& aLog,
                                       std::shared_ptr<IHttpTransport> aTransport,
                                       const tZR_MorbelinClient& aLoadClient)
    : fOptions(aOptions), fLog(aLog), fTransport(std::move(aTransport)), fLoadClient(aLoadClient) {}

// Gives each look-up a client of its own, so look-ups do not share a last result message or wait
// on the load's client. Returns null with the reason in aRefusal while the back-off refuses;
// otherwise aRefusal comes back empty. The callback captures this, so the client must not outlive
// the TransactionLookups.
std::unique_ptr<tZR_MorbelinClient> TransactionLookups::LookupClient(std::string& aRefusal) {
  aRefusal = fLookupBackOff.Refusal();
  if (!aRefusal.empty()) return nullptr;
  auto lClient = std::make_unique<tZR_MorbelinClient>(std::make_unique<LookupTransport>(
      fTransport, fLookupBackOff, [this](const std::string&) { fLog.ProcessError(fLookupBackOff.Refusal()); }));
  lClient->SetServerURL(fLoadClient.ServerURL());
  lClient->SetEnvironment(fLoadClient.Environment());
  lClient->SetToken(fLoadClient.Token());
  lClient->SetLogEnabled(fLoadClient.LogEnabled());
  lClient->SetLogDirectory(fLoadClient.LogDirectory());
  lClient->SetDiagnosticRoot(fLoadClient.DiagnosticRoot());
  lClient->SetCaFile(fLoadClient.CaFile());
  // Connecting must not take longer than the whole look-up may: a load timeout of 10 with a
  // look-up timeout of 3 gives 3 here, while a load timeout of 2 stays 2.
  lClient->SetConnectTimeout(std::min(fLoadClient.ConnectTimeout(), fOptions.LookupTimeout()));
  lClient->SetTotalTimeout(fOptions.LookupTimeout());
  return lClient;
}

// Composes the filter in three steps that each append to F: the period, the usages to leave out,
// and the target whose uses are counted. The period has to come first because the later parts
// start with " and(". When the target is a customer that the transaction does not have,
// aAskPlatform turns false and the text is empty, so the caller must test the flag before it uses
// the text.
std::string TransactionLookups::UsageFilter(
    const kPromoDefinition& aPromoDefinition, const kDateRangeList& aCampaignValidityDateRanges,
    const std::string& aStoreCode, const std::string& aLoyaltyCustomerCode, const std::string& aCustomerCode,
    const std::vector<std::string>& aUsageItemsToIgnore, DateTime aDeliveryDateTime,
    const kDateRangeList& aCampaignDeliveryDateRanges, bool& aAskPlatform) const {
  aAskPlatform = true;
  const kPromoDefinition& d = aPromoDefinition;
  // A period needs both formulas; with just one of them, the campaign's date ranges are used
  // instead.
  const bool lFormulas = !d.fPeriodDateStartFormula.empty() && !d.fPeriodDateEndFormula.empty();
  std::string F;
  DateTime S, E;
  if (d.fPeriodUsageLimitOnDeliveryDate) {
    const DateTime lStart = aDeliveryDateTime.DateOnly();
    // The end is exclusive: if the formulas give the 1st of one month and the 1st of the next, a
    // delivery at 23:59 on the last day counts and one at midnight on the 1st does not. If either
    // CalcDate fails, the campaign's ranges take over.
    if (lFormulas && CalcDate(lStart, d.fPeriodDateStartFormula, S) && CalcDate(lStart, d.fPeriodDateEndFormula, E)) {
      F = "field(DeliveryDateTime) nn('') and(field(DeliveryDateTime) ge(" + FormatPlatformDateTime(S) + "))" +
          " and(field(DeliveryDateTime) lt(" + FormatPlatformDateTime(E) + "))";
    } else if (!aCampaignDeliveryDateRanges.empty()) {
      F = " field(DeliveryDateTime) nn('') and(" + RangesCondition("DeliveryDateTime", aCampaignDeliveryDateRanges) +
          ")";
    }
  } else {
    // Read once, so that both ends of the period are calculated from the same day even when
    // midnight passes in between.
    const DateTime lToday = DateTime::Today();
    if (lFormulas && CalcDate(lToday, d.fPeriodDateStartFormula, S) && CalcDate(lToday, d.fPeriodDateEndFormula, E)) {
      F = "field(DateTime) ge(" + FormatPlatformDateTime(S) + ")" + " and(field(DateTime) lt(" +
          FormatPlatformDateTime(E) + "))";
    } else {
      // The condition on 1 is true for every row; it gives the ranges a first condition to attach
      // their "and(" to.
      F = "field(1) eq(1) and(" + RangesCondition("DateTime", aCampaignValidityDateRanges) + ")";
    }
  }

  if (!aUsageItemsToIgnore.empty()) F += " and(field(Id) ni(" + JoinQuoted(aUsageItemsToIgnore) + "))";

  const std::string lDefinitionCondition = " and(field(PromoDefinition.Code) eq(" + Quoted(d.fCode) + "))";
  switch (d.fPeriodUsageLimitTarget) {
    case tkPromoUsageLimitTarget::store: {
      // Stores listed on the definition replace the store of the transaction, so the uses in all
      // of them count towards one limit.
      if (d.fPeriodUsageLimitStores.empty()) {
        F += " and(field(Store.Code) eq(" + Quoted(aStoreCode) + "))";
      } else {
        std::string lStores;
        for (const std::string& lStore : d.fPeriodUsageLimitStores) lStores += (lStores.empty() ? "" : ",") + lStore;
        F += " and(field(Store.Code) in(" + lStores + "))";
      }
      F += lDefinitionCondition;
      break;
    }
    case tkPromoUsageLimitTarget::loyaltycustomer:
      // Without a loyalty customer there is nobody whose uses could be counted, and a filter on an
      // empty code would ask a different question. The customer target below follows the same
      // rule.
      if (aLoyaltyCustomerCode.empty()) {
        aAskPlatform = false;
        return {};
      }
      F += " and(field(LoyaltyCustomer.Code) eq(" + Quoted(aLoyaltyCustomerCode) + "))" + lDefinitionCondition;
      break;
    case tkPromoUsageLimitTarget::customer:
      if (aCustomerCode.empty()) {
        aAskPlatform = false;
        return {};
      }
      F += " and(field(Customer.Code) eq(" + Quoted(aCustomerCode) + "))" + lDefinitionCondition;
      break;
    case tkPromoUsageLimitTarget::promodefinition: {
      // The definition's own code is the filter only when no list is given. With a list, its own
      // uses count only if an entry names it or its group.
      if (d.fPeriodUsageLimitPromoDefinitions.empty()) {
        F += lDefinitionCondition;
        break;
      }
      std::vector<std::string> lPromos, lGroups;
      for (const kPromoCumulateException& lEntry : d.fPeriodUsageLimitPromoDefinitions) {
        // An entry counts through its promotion code if it has one; its group code is looked at
        // only when that is empty.
        if (!lEntry.fPromo_Code.empty())
          lPromos.push_back(lEntry.fPromo_Code);
        else
          lGroups.push_back(lEntry.fPromoGroup_Code);
      }
      const std::string A = "field(PromoDefinition.Code) in(" + JoinQuoted(lPromos) + ")";
      const std::string B = "field(PromoDefinitionGroup.Code) in(" + JoinQuoted(lGroups) + ")";
      // Promotions and groups are alternatives: P1 and group G1 give
      // and(field(PromoDefinition.Code) in('P1') or(field(PromoDefinitionGroup.Code) in('G1'))).
      // When one list is empty its half is dropped, so that no empty in() is sent.
      if (!lPromos.empty() && !lGroups.empty())
        F += " and(" + A + " or(" + B + "))";
      else
        F += " and(" + (lPromos.empty() ? B : A) + ")";
      break;
    }
  }
  return F;
}

// Counts uses by asking for the matching rows and taking the number of records. A result of 0 can
// mean no uses, no customer to count for, a refused look-up or a failed one; the caller cannot
// tell these apart, and a failure shows only in the log.
int32_t TransactionLookups::GetPromoDefinitionUsage(
    const kPromoDefinition& aPromoDefinition, const kDateRangeList& aCampaignValidityDateRanges,
    const std::string& aStoreCode, const std::string& aLoyaltyCustomerCode, const std::string& aCustomerCode,
    const std::vector<std::string>& aUsageItemsToIgnore, DateTime aDeliveryDateTime,
    const kDateRangeList& aCampaignDeliveryDateRanges) {
  bool lAskPlatform = true;
  const std::string F =
      UsageFilter(aPromoDefinition, aCampaignValidityDateRanges, aStoreCode, aLoyaltyCustomerCode, aCustomerCode,
                  aUsageItemsToIgnore, aDeliveryDateTime, aCampaignDeliveryDateRanges, lAskPlatform);
  if (!lAskPlatform) return 0;
  try {
    const std::string lView = std::string("view  name(vPromoDefinitionUsage) class(kPromoDefinitionUsage)") +
                              (F.empty() ? "" : "filter(" + F + ")") + kCrLf +
                              "viewcolumn name(StoreCode) reference(Store.Code)" + kCrLf +
                              "viewcolumn name(CustomerCode) reference(Customer.Code)" + kCrLf +
                              "viewcolumn name(LoyaltyCustomerCode) reference(LoyaltyCustomer.Code)" + kCrLf +
                              "viewcolumn name(PromoDefinitionGroupCode) reference(PromoDefinitionGroup.Code)" + kCrLf +
                              "viewcolumn name(PromoDefinitionCode) reference(PromoDefinition.Code)" + kCrLf +
                              "viewcolumn name(DateTime) reference(DateTime)";
    std::string lRefusal;
    const std::unique_ptr<tZR_MorbelinClient> lClient = LookupClient(lRefusal);
    // The reason in lRefusal is neither logged nor returned here; the caller just sees 0.
    if (!lClient) return 0;
    std::unique_ptr<ViewTable> lUses;
    if (lClient->ProcessCustomView(lView, lUses, fOptions.SmartProcessCustomView()))
      return static_cast<int32_t>(lUses->RecordCount());
    fLog.ProcessError(lClient->LastResultMessage());
  } catch (const std::exception& e) {
    fLog.ProcessError(e.what());
  }
  return 0;
}

// Lets the platform work out the limit from a rule. The result is a default tZR_PromoUsageLimit
// unless a complete answer was read, and aError tells why: it is empty after a success and also
// when the platform answered without data.
tZR_PromoUsageLimit TransactionLookups::GetPromoDefinitionUsageByRule(
    const kPromoDefinition& aPromoDefinition, const std::string& aUsageLimitRuleCode, const std::string& aStoreCode,
    const std::string& aLoyaltyCustomerCode, DateTime aDeliveryDateTime, const std::string& aCustomerCode,
    const std::string& aCouponTypeCode, const std::string& aCouponBarCode,
    const std::vector<std::string>& aUsageItemsToIgnore, const std::vector<tZR_BasketPromo>& aBasketPromos,
    std::string& aError) {
  aError.clear();
  tZR_PromoUsageLimit lLimit;
  CommandArguments lArguments;
  lArguments.Add("usagelimitrule", aUsageLimitRuleCode)
      .Add("promodefinition", aPromoDefinition.fCode)
      .Add("store", aStoreCode)
      .Add("datetime", FormatPlatformDateTime(DateTime::Today()));
  // Optional arguments are sent only when they have a value, whereas the rule, definition, store
  // and date are sent every time.
  if (!aLoyaltyCustomerCode.empty()) lArguments.Add("loyaltycustomer", aLoyaltyCustomerCode);
  if (!aCustomerCode.empty()) lArguments.Add("customer", aCustomerCode);
  if (!aCouponTypeCode.empty()) lArguments.Add("coupontype", aCouponTypeCode);
  if (!aCouponBarCode.empty()) lArguments.Add("couponbarcode", aCouponBarCode);
  // One test after the last Add covers all the arguments. A refused argument stops the command
  // before a client is even created, so it does not touch the back-off.
  if (!lArguments.Refusal().empty()) {
    aError = "PROMOENGINE_GetPromoUsageLimit NOT SENT: " + lArguments.Refusal();
    fLog.ProcessError(aError);
    return lLimit;
  }

  // Passing aError hands the back-off's reason straight to the caller; when a client is returned,
  // it is empty again.
  const std::unique_ptr<tZR_MorbelinClient> lClient = LookupClient(aError);
  if (!lClient) return lLimit;
  std::string lData;
  if (!lClient->ExecService("PROMOENGINE_GetPromoUsageLimit", lArguments.Text(),
                            UsageLimitPayload(aUsageItemsToIgnore, aBasketPromos), lData, "application/json")) {
    aError = lClient->LastResultMessage();
    return lLimit;
  }
  if (lData.empty()) return lLimit;
  // An answer that cannot be read is a failed call: the rule applies no limit, as when the platform
  // refuses, rather than failing the whole transaction.
  try {
    tZR_Json lJson;
    lJson.Load(lData);
    // Text such as "[1]" is valid JSON but holds no named members, so the first character is
    // tested as well. Calling front() relies on the empty answer having been dealt with above.
    if (lJson.JSON() == nullptr || lData.front() != '{') throw std::runtime_error("the data is no JSON object");
    // Filled apart from lLimit and copied at the end. If a later member throws after applylimit
    // was read as true, the caller still gets the default limit and not a limit with missing
    // amounts.
    tZR_PromoUsageLimit lRead;
    // A flag that the answer leaves out keeps the default of tZR_PromoUsageLimit.
    const auto lFlag = [&](const char* aKey, bool& aFlag) {
      if (lJson.ObjectExists(nullptr, aKey)) aFlag = lJson.GetBoolean(nullptr, aKey);
    };
    lFlag("applylimit", lRead.fApplyLimit);
    lFlag("applylimitnr", lRead.fApplyLimitNr);
    lRead.fRemainingNr = lJson.GetInteger(nullptr, "remainingnr");
    lFlag("applylimitdiscountamount", lRead.fApplyLimitDiscountAmount);
    lRead.fRemainingDiscountAmount = lJson.GetCurrency(nullptr, "remainingdiscountamount");
    lFlag("applylimitamountbeforediscount", lRead.fApplyLimitAmountBeforeDiscount);
    lRead.fRemainingAmountBeforeDiscount = lJson.GetCurrency(nullptr, "remainingamountbeforediscount");
    lLimit = lRead;
  } catch (const std::exception& e) {
    aError = "PROMOENGINE_GetPromoUsageLimit answer unreadable: " + std::string(e.what());
    fLog.ProcessError(aError);
  }
  return lLimit;
}

// Asks the platform to allocate tickets under aDocumetId, which is sent as the AllocationId. An
// empty list with an empty aError means that the platform answered without tickets; when the
// request was refused or failed, aError holds the reason.
std::vector<tZR_RaffleTicket> TransactionLookups::GetRaffleTickets(
    const std::string& aDocumetId, const std::string& aPromoDefinitionCode, const std::string& aCampaignCode,
    const std::string& aContestCode, int32_t aNrTickets, bool aAtLeastOneTicketAvailable, std::string& aError) {
  aError.clear();
  std::vector<tZR_RaffleTicket> lTickets;
  CommandArguments lArguments;
  lArguments.Add("AllocationId", aDocumetId)
      .Add("PromoCampaignCode", aCampaignCode)
      .Add("PromoDefinitionCode", aPromoDefinitionCode)
      .Add("ContestCode", aContestCode)
      .Add("NrTickets", std::to_string(aNrTickets));
  // Sent only when set; for false the argument is absent rather than "false".
  if (aAtLeastOneTicketAvailable) lArguments.Add("AtLeastOne", "true");
  if (!lArguments.Refusal().empty()) {
    aError = "PROMOENGINE_GetRaffleTicket NOT SENT: " + lArguments.Refusal();
    fLog.ProcessError(aError);
    return lTickets;
  }
  const std::unique_ptr<tZR_MorbelinClient> lClient = LookupClient(aError);
  if (!lClient) return lTickets;
  std::string lData;
  if (!lClient->ExecService("PROMOENGINE_GetRaffleTicket", lArguments.Text(), "", lData, "application/json")) {
    aError = lClient->LastResultMessage();
    return lTickets;
  }
  tZR_Json lJson;
  lJson.Load(lData);
  if (lJson.JSON() == nullptr || !lJson.ObjectExists(nullptr, "array")) return lTickets;
  if (const tZR_Json::Value* lArray = lJson.GetArray(nullptr, "array")) {
    for (const tZR_Json::Value& lElement : *lArray) {
      // The values are matched to the members of tZR_RaffleTicket by position, so reordering that
      // struct would mix them up without a compile error. The second member is left empty because
      // the answer is not read for it.
      lTickets.push_back({lJson.GetString(&lElement, "code"), "", lJson.GetString(&lElement, "allocationid"),
                          lJson.GetString(&lElement, "allocationexpiration")});
    }
  }
  return lTickets;
}

// Returns the price, or -1 when none could be obtained: refused look-up, failed request,
// unreadable text or no row. Callers have to test for the negative value before calculating with
// it.
Currency TransactionLookups::GetPrice(const std::string& aProduct, const std::string& aPriceGroup) {
  // The current day is part of the key, so a price found today is not used tomorrow; the first
  // look-up of a new day asks the platform again.
  const std::string lKey = aProduct + "-" + aPriceGroup + "-" + FormatDateTime("yyyymmdd", DateTime::Now());
  {
    // The lock covers the map access alone and is released before the request, so a slow platform
    // does not hold up other threads that find their price in the cache.
    std::lock_guard lLock(fCachePricesLock);
    if (const auto lFound = fCachePrices.find(lKey); lFound != fCachePrices.end()) return lFound->second;
  }
  Currency lPrice = Currency::FromInt(-1);
  try {
    const std::string lView =
        "view name(vwPrice) class(kProduct) filter(field(code) eq(" + Quoted(aProduct) +
        ") and(field(*kSalesPriceGroup.Code) eq(" + Quoted(aPriceGroup) + ")))" + kCrLf +
        "viewcolumn name(code) reference(code) " + kCrLf +
        "viewcolumn name(PriceGroup) reference(*kSalesPriceGroup.Code) key(true) " + kCrLf +
        "viewcolumn name(price) reference(dbo.kfn_GetPriceValue(Id,GetDate(),*kSalesPriceGroup.Id))";
    std::string lRefusal;
    const std::unique_ptr<tZR_MorbelinClient> lClient = LookupClient(lRefusal);
    if (!lClient) return lPrice;
    std::unique_ptr<ViewTable> lRow;
    if (!lClient->ProcessCustomView(1, 0, lView, lRow, fOptions.SmartProcessCustomView())) {
      fLog.ProcessError(lClient->LastResultMessage());
      return lPrice;
    }
    lRow->First();
    if (!lRow->Eof()) lPrice = PriceFromText(lRow->AsString("Price"));
  } catch (const std::exception& e) {
    fLog.ProcessError(e.what());
    return Currency::FromInt(-1);
  }
  // Only a price above zero is kept. A 0 or -1 is returned but asked for again next time, so a
  // product priced later in the day is picked up.
  if (lPrice > Currency()) {
    std::lock_guard lLock(fCachePricesLock);
    // Two threads may miss the same key and both ask the platform; try_emplace keeps the entry
    // that was stored first.
    fCachePrices.try_emplace(lKey, lPrice);
  }
  return lPrice;
}

}  // namespace promoe
