/*
 * Builds the JSON texts that report the start and the reloads of an instance: a one-element array
 * for the server state, a single object for each action. Members appear in the order of the Add
 * calls, so moving a call changes the record's layout. Values pass between the helpers as finished
 * JSON text, already quoted or a bare word, and are not escaped again on the way. The builders
 * keep nothing between calls.
 */
#include "instance/LifecycleRecords.h"

#include <nlohmann/json.hpp>

#include "catalogue/kPromoCampaign.h"
#include "catalogue/kPromoDefinition.h"

namespace promoe {

namespace {

// A JSON string literal of aText; bytes that are not UTF-8 become U+FFFD rather than failing a report.
std::string Quoted(const std::string& aText) {
  // The indent of -1 keeps the literal on one line, and the false leaves characters beyond ASCII
  // as they are. The result includes the surrounding quotes.
  return nlohmann::json(aText).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

std::string DateValue(DateTime aValue) { return "\"" + FormatLocalDateTime(/*aWithMilliseconds=*/true, aValue) + "\""; }

std::string SwitchValue(bool aValue) { return aValue ? "\"Yes\"" : "\"No\""; }

// Goes in without quotes, so a reader gets a JSON null and not a text.
constexpr const char* kNull = "null";

// Members joined as the platform's records are laid out.
class RecordText {
 public:
  // Takes aValue as it stands, so a text must come through Quoted first. Adding "nrretry" with 2
  // and then "success" with kNull gives "nrretry": 2,"success": null. Names are not escaped
  // either.
  RecordText& Add(const char* aName, const std::string& aValue) {
    if (!fText.empty()) fText += ",";
    fText += std::string("\"") + aName + "\": " + aValue;
    return *this;
  }
  // Puts its comma in unconditionally, so at least one member must have been added before.
  RecordText& AddPromoLinks(const std::string& aArray) {
    fText += ",\"promolinks\" : " + aArray;
    return *this;
  }
  std::string Object() const { return "{" + fText + "}"; }

 private:
  std::string fText;
};

// The members every action shares up to "nrpastdaysloaded".
RecordText ActionHead(const tPENotifyData& aData, const char* aAction, DateTime aDateTime,
                      const std::string& aLoadConfigStartTime, const std::string& aLoadConfigEndTime) {
  // Both load times arrive as JSON text rather than as DateTime, which lets a caller pass kNull
  // for a moment not reached yet.
  RecordText lRecord;
  lRecord.Add("server_code", Quoted(aData.fPEInstanceName))
      .Add("action", Quoted(aAction))
      .Add("datetime", DateValue(aDateTime))
      .Add("loadconfigstarttime", aLoadConfigStartTime)
      .Add("loadconfigendtime", aLoadConfigEndTime)
      .Add("nrpastdaysloaded", std::to_string(aData.fNrPastDaysLoaded))
      .Add("reloaddelayparam", std::to_string(aData.fReloadDelayParam));
  return lRecord;
}

void AddOptions(RecordText& aRecord, const tPENotifyData& aData) {
  aRecord.Add("loadoldcampaigns", SwitchValue(aData.fLoadOldCampaigns))
      .Add("cumulativelogiconbenefit", SwitchValue(aData.fCumulativeLogicOnBenefit))
      .Add("enablepromochoices", SwitchValue(aData.fEnablePromoChoices))
      .Add("loadtestpromo", SwitchValue(aData.fLoadTestPromo))
      .Add("promoenginetestinstance", SwitchValue(aData.fPromoEngineTestInstance));
}

// The members of the three reload actions from "reloadtimechoosed" to the end.
std::string ReloadActionTail(RecordText aRecord, const tPENotifyData& aData, const std::string& aSuccess,
                             const std::string& aResult, bool aReloadAfterStart) {
  // aRecord is this function's own copy, so the caller's head stays unchanged. aSuccess and
  // aResult must be finished JSON, either kNull or a quoted value.
  aRecord.Add("reloadtimechoosed", std::to_string(aData.fReloadDelayChoosed))
      .Add("nrretry", std::to_string(aData.fNrRetry))
      .Add("success", aSuccess)
      .Add("result", aResult)
      .Add("reloadautomatic", SwitchValue(aReloadAfterStart));
  AddOptions(aRecord, aData);
  return aRecord.AddPromoLinks(aData.fPromoLinks).Object();
}

}  // namespace

// Which arguments count depends on aState: a start ignores aAutomatic, and a received reload
// ignores aSuccess, aAutomatic and aResult because its outcome is still open.
std::string BuildServerStateJson(const tPENotifyData& aData, tkServerState aState, bool aSuccess, bool aAutomatic,
                                 const std::string& aResult) {
  // Numbers are quoted in the state record, so 30 is written as "30", while the action records
  // write it bare.
  const auto lNumber = [](int32_t aValue) { return "\"" + std::to_string(aValue) + "\""; };
  RecordText lRecord;
  // fStore is added without quoting, so it must already be valid JSON, such as the array
  // StoreArrayText makes.
  lRecord.Add("code", Quoted(aData.fPEInstanceName))
      .Add("description", Quoted(aData.fPEInstanceName))
      .Add("promoenginetestinstance", SwitchValue(aData.fPromoEngineTestInstance))
      .Add("store", aData.fStore);
  switch (aState) {
    case tkServerState::ss_Start:
      lRecord.Add("laststart", DateValue(aData.fMsgReceivedTime))
          .Add("startdelaytimelimit", lNumber(aData.fReloadDelayParam))
          .Add("laststartbegin", DateValue(aData.fLoadConfigStartTime))
          .Add("laststartend", DateValue(aData.fLoadConfigEndTime))
          .Add("laststartsuccess", SwitchValue(aSuccess))
          .Add("laststartresult", Quoted(aResult));
      // A start writes as null the same eight members that the end of a reload fills in, so both
      // states carry the full set of reload names.
      for (const char* lName : {"delaytimelimit", "delaytimechoosed", "lastreload", "lastreloadstart", "lastreloadend",
                                "lastreloadautomatic", "lastreloadsuccess", "lastreloadfailurereason"})
        lRecord.Add(lName, kNull);
      break;
    case tkServerState::ss_ReloadReceived:
      // The start and end of the load are left out here, not written as null, unlike in the start
      // state.
      lRecord.Add("lastreload", DateValue(aData.fMsgReceivedTime))
          .Add("delaytimelimit", lNumber(aData.fReloadDelayParam))
          .Add("delaytimechoosed", lNumber(aData.fReloadDelayChoosed))
          .Add("lastreloadautomatic", SwitchValue(false))
          .Add("lastreloadsuccess", kNull)
          .Add("lastreloadfailurereason", kNull);
      break;
    case tkServerState::ss_ReloadEnd:
      lRecord.Add("lastreload", DateValue(aData.fMsgReceivedTime))
          .Add("delaytimelimit", lNumber(aData.fReloadDelayParam))
          .Add("delaytimechoosed", lNumber(aData.fReloadDelayChoosed))
          .Add("lastreloadstart", DateValue(aData.fLoadConfigStartTime))
          .Add("lastreloadend", DateValue(aData.fLoadConfigEndTime))
          .Add("lastreloadautomatic", SwitchValue(aAutomatic))
          .Add("lastreloadsuccess", SwitchValue(aSuccess))
          .Add("lastreloadfailurereason", Quoted(aResult));
      break;
  }
  return "[" + lRecord.Object() + "]";
}

std::string BuildStartReceivedAction(const tPENotifyData& aData) {
  // Nothing is loaded yet, so the load times, the success and the result are null and no promo
  // links are added.
  RecordText lRecord = ActionHead(aData, "StartReceived", aData.fMsgReceivedTime, kNull, kNull);
  lRecord.Add("nrretry", std::to_string(aData.fNrRetry)).Add("success", kNull).Add("result", kNull);
  AddOptions(lRecord, aData);
  return lRecord.Object();
}

std::string BuildStartAction(const tPENotifyData& aData, bool aSuccess, const std::string& aStatus) {
  RecordText lRecord = ActionHead(aData, "Start", aData.fMsgReceivedTime, DateValue(aData.fLoadConfigStartTime),
                                  DateValue(aData.fLoadConfigEndTime));
  lRecord.Add("nrretry", std::to_string(aData.fNrRetry))
      .Add("success", SwitchValue(aSuccess))
      .Add("result", Quoted(aStatus));
  AddOptions(lRecord, aData);
  return lRecord.AddPromoLinks(aData.fPromoLinks).Object();
}

std::string BuildReloadReceivedAction(const tPENotifyData& aData, bool aReloadAfterStart, bool aAccepted,
                                      const std::string& aReason) {
  // An accepted reload has null for both success and result; a refused one has "No" and the quoted
  // reason.
  return ReloadActionTail(ActionHead(aData, "ReloadReceived", aData.fMsgReceivedTime, kNull, kNull), aData,
                          aAccepted ? kNull : SwitchValue(false), aAccepted ? kNull : Quoted(aReason),
                          aReloadAfterStart);
}

std::string BuildReloadStartAction(const tPENotifyData& aData, bool aReloadAfterStart) {
  // The load has begun but not ended: its start time is set, while end time, success and result
  // stay null.
  return ReloadActionTail(
      ActionHead(aData, "ReloadStart", aData.fMsgReceivedTime, DateValue(aData.fLoadConfigStartTime), kNull), aData,
      kNull, kNull, aReloadAfterStart);
}

std::string BuildReloadAction(const tPENotifyData& aData, bool aSuccess, const std::string& aReason,
                              bool aReloadAfterStart) {
  // The "datetime" member is the start of the load here, whereas the other actions use the time
  // the message was received.
  return ReloadActionTail(ActionHead(aData, "Reload", aData.fLoadConfigStartTime, DateValue(aData.fLoadConfigStartTime),
                                     DateValue(aData.fLoadConfigEndTime)),
                          aData, SwitchValue(aSuccess), Quoted(aReason), aReloadAfterStart);
}

std::string StoreArrayText(const std::map<std::string, std::string>& aManagedStores) {
  std::string lText;
  // Only the keys are used, in the map's string order: stores 7 and 12 give ["12","7"]. An empty
  // map gives [].
  for (const auto& lStore : aManagedStores) lText += (lText.empty() ? "" : ",") + Quoted(lStore.first);
  return "[" + lText + "]";
}

// Each link must have its definition and campaign set, as both are dereferenced for their codes.
// The links keep the order of the list, duplicates included, and an empty list gives [].
std::string PromoLinksArrayText(const kPromoLinkList& aLinks) {
  std::string lText;
  for (const kPromoLink& lLink : aLinks) {
    if (!lText.empty()) lText += ",";
    lText += "{\"promodefinition\" : " + Quoted(lLink.fDefinition->fCode) +
             ", \"promocampaign\" : " + Quoted(lLink.fCampaign->fCode) +
             ", \"promochannel\" : " + Quoted(lLink.fChannel) + "}";
  }
  return "[" + lText + "]";
}

}  // namespace promoe
