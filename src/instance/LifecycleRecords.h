#pragma once

#include <map>
#include <string>

#include "catalogue/PromoCollections.h"
#include "instance/tPENotifyData.h"

namespace promoe {

// The texts of the lifecycle records written to the platform: the state of this instance in class
// kPromoEngineServer (a JSON array holding one object) and one action per event in class
// kPromoEngineServerActions (one object).
//
// Layout, which the platform's readers may rely on: members follow one another with a comma and
// nothing else; each is the quoted name, a colon, one space and the value ("promolinks" alone has a
// space before its colon too). Dates are local "yyyy-mm-ddThh:nn:ss.zzz" in quotes (a zero time gives
// 1899-12-30T00:00:00.000); switches and outcomes are "Yes" or "No"; numbers are bare in actions and
// quoted in the server state. Text values are escaped as JSON requires, so a quote or backslash in a
// code, a status or an instance name cannot break the record.

// The state a server-state record reports, with the members that follow the four common ones.
enum class tkServerState : uint8_t {
  ss_Start,           // the last start; every reload member null
  ss_ReloadReceived,  // the accepted reload request; the start members are left out
  ss_ReloadEnd,       // the end of the last reload
};

// aSuccess, aAutomatic and aResult count only where the state has their member.
std::string BuildServerStateJson(const tPENotifyData& aData, tkServerState aState, bool aSuccess, bool aAutomatic,
                                 const std::string& aResult);

std::string BuildStartReceivedAction(const tPENotifyData& aData);
std::string BuildStartAction(const tPENotifyData& aData, bool aSuccess, const std::string& aStatus);
// A refused request carries "No" and the reason; an accepted one null for both.
std::string BuildReloadReceivedAction(const tPENotifyData& aData, bool aReloadAfterStart, bool aAccepted,
                                      const std::string& aReason);
std::string BuildReloadStartAction(const tPENotifyData& aData, bool aReloadAfterStart);
std::string BuildReloadAction(const tPENotifyData& aData, bool aSuccess, const std::string& aReason,
                              bool aReloadAfterStart);

// ["S001","S002"]: the managed store codes in the map's order; [] for none.
std::string StoreArrayText(const std::map<std::string, std::string>& aManagedStores);
// [{"promodefinition" : "D1", "promocampaign" : "C1", "promochannel" : ""},...] in list order; [] for none.
std::string PromoLinksArrayText(const kPromoLinkList& aLinks);

}  // namespace promoe
