/*
 * Turns starts and reloads of the instance into platform records and sends them. A Fill function
 * first gathers what a report needs into a tPENotifyData, from the Parameters or from a loaded
 * engine, so the Notify functions need no engine and can run later on a copy. Each Notify function
 * has its texts built by LifecycleRecords, wraps them as patch or insert requests and passes the
 * list to Send, which makes the platform calls. The only state shared here is the instance name
 * and port, read under gInstanceNameLock.
 */
#include "instance/LifecycleReports.h"

#include <algorithm>
#include <chrono>
#include <mutex>
#include <utility>
#include <vector>

#include "base/BackgroundTaskRunner.h"
#include "base/HostInfo.h"
#include "engine/kPromoEngine.h"
#include "instance/InstanceState.h"
#include "instance/LifecycleRecords.h"
#include "platform/tZR_MorbelinClient.h"

namespace promoe {

namespace {

// Counted in bytes, and applied to the computer name alone: the instance name and port joined to
// it are not cut.
constexpr size_t kMaxComputerNameLength = 256;

// fCommand and fClass are bare pointers, so they must point to text that outlives the request, as
// the literals below do; fText is owned.
struct RecordRequest {
  const char* fCommand;
  const char* fClass;
  std::string fText;
};

RecordRequest ServerState(std::string aText) { return {"PerformPatch", "kPromoEngineServer", std::move(aText)}; }
RecordRequest Action(std::string aText) { return {"PerformInsert", "kPromoEngineServerActions", std::move(aText)}; }

// One client for the records of one report, sent in order; a failure that throws ends the report.
// Each request is bounded by the look-up bound, and the end of the process ends it at once.
void Send(const tPENotifyData& aData, const std::vector<RecordRequest>& aRequests) noexcept {
  // The client's construction and setup are inside the try as well: Send is noexcept, so an
  // exception leaving it would end the process.
  try {
    tZR_MorbelinClient lClient;
    lClient.SetLogEnabled(true);
    lClient.SetServerURL(aData.fMorbelinServer);
    lClient.SetToken(aData.fBearer);
    lClient.SetEnvironment(aData.fEnvironment);
    // A bound of 0 or less becomes 1 s, so a request always gets some time.
    const std::chrono::milliseconds lBound = std::chrono::seconds(std::max(aData.fLookupTimeoutSec, 1));
    lClient.SetTotalTimeout(lBound);
    // The connect timeout is only ever lowered: with a bound of 3 s, 5 s becomes 3 s and 2 s
    // stays.
    lClient.SetConnectTimeout(std::min(lClient.ConnectTimeout(), lBound));
    lClient.SetAbort([] { return BackgroundTasks().Stopping(); });
    for (const RecordRequest& lRequest : aRequests) {
      // The abort callback covers a request in flight; this covers the gap between two, so a
      // report may end with its first record sent and its second not.
      if (BackgroundTasks().Stopping()) return;
      std::string lData;
      lClient.ExecService(lRequest.fCommand, std::string("class(") + lRequest.fClass + ")", lRequest.fText, lData,
                          "application/json");
    }
  } catch (...) {
  }
}

}  // namespace

// Name and port are read under one hold of the lock, so both come from the same OPEN. While an
// OPEN has cleared them and not yet read its Parameters, the result is the computer name alone.
std::string BuildInstanceName() {
  std::string lComputerName = GetComputerName();
  if (lComputerName.size() > kMaxComputerNameLength) lComputerName.resize(kMaxComputerNameLength);
  std::lock_guard lGuard(gInstanceNameLock);
  std::string lName = gInstanceName.empty() ? lComputerName : gInstanceName + "-" + lComputerName;
  if (!gQEBPort.empty()) lName += ":" + gQEBPort;
  return lName;
}

// Leaves the times and fReloadDelayParam untouched; the caller sets those.
void FillNotifyDataFromParams(tPENotifyData& aData, const OpenParameters& aParameters) {
  aData.fPEInstanceName = BuildInstanceName();
  aData.fMorbelinServer = aParameters.fMorbelinHost;
  aData.fEnvironment = aParameters.fMorbelinEnvironment;
  aData.fBearer = aParameters.fMorbelinBearer;
  aData.fStore.clear();
  aData.fLoadOldCampaigns = IsSwitchOn(aParameters.fLoadOldCampaigns);
  aData.fCumulativeLogicOnBenefit = IsSwitchOn(aParameters.fCumulativeLogicOnBenefit);
  aData.fEnablePromoChoices = IsSwitchOn(aParameters.fEnablePromoChoices);
  aData.fSaveClusterCacheToFile = IsSwitchOn(aParameters.fSaveClusterCacheToFile);
  aData.fLoadTestPromo = IsSwitchOn(aParameters.fLoadTestPromo);
  aData.fPromoEngineTestInstance = IsSwitchOn(aParameters.fPromoEngineTestInstance);
  aData.fSmartProcessCustomView = IsSwitchOn(aParameters.fSmartProcessCustomView);
  aData.fNrPastDaysLoaded = aParameters.fNrPastDaysLoadedValue;
  aData.fNrRetry = aParameters.fNrRetryValue;
  aData.fPromoLinks.clear();
  aData.fLookupTimeoutSec = aParameters.fLookupTimeoutSec;
}

// OPEN runs this over data already filled from its Parameters, and every field set there is
// replaced. After a failed OPEN with an earlier instance still serving, the report therefore shows
// the serving engine's options, under the name the latest OPEN set.
void FillNotifyDataFromEngine(tPENotifyData& aData, const kPromoEngine& aEngine) {
  const kPromoLoader& lLoader = aEngine.Loader();
  aData.fPEInstanceName = BuildInstanceName();
  aData.fMorbelinServer = lLoader.Server();
  aData.fEnvironment = lLoader.Environment();
  aData.fBearer = lLoader.Token();
  aData.fLoadOldCampaigns = lLoader.LoadOldCampaigns();
  aData.fCumulativeLogicOnBenefit = lLoader.CumulativeLogicOnBenefit();
  aData.fEnablePromoChoices = lLoader.EnablePromoChoices();
  aData.fSmartProcessCustomView = lLoader.SmartProcessCustomView();
  aData.fNrPastDaysLoaded = lLoader.NrPastDaysLoaded();
  aData.fNrRetry = lLoader.NrRetry();
  aData.fSaveClusterCacheToFile = lLoader.SaveClusterCacheToFile();
  aData.fLoadTestPromo = lLoader.LoadTestPromo();
  aData.fPromoEngineTestInstance = lLoader.PromoEngineTestInstance();
  aData.fStore = StoreArrayText(aEngine.ManagedStores());
  aData.fPromoLinks = PromoLinksArrayText(aEngine.LinkList());
  // The cast drops fractions: 2500 ms gives 2, and 900 ms gives 0, which Send raises to 1.
  aData.fLookupTimeoutSec =
      static_cast<int32_t>(std::chrono::duration_cast<std::chrono::seconds>(lLoader.LookupTimeout()).count());
}

void NotifyStartReceived(const tPENotifyData& aData) noexcept {
  Send(aData, {Action(BuildStartReceivedAction(aData))});
}

void NotifyStart(const tPENotifyData& aData, bool aSuccess, const std::string& aStatus) noexcept {
  // The state goes first, so an exception while patching it leaves the action unsent too.
  Send(aData,
       {ServerState(BuildServerStateJson(aData, tkServerState::ss_Start, aSuccess, /*aAutomatic=*/false, aStatus)),
        Action(BuildStartAction(aData, aSuccess, aStatus))});
}

void NotifyReloadReceived(const tPENotifyData& aData, bool aReloadAfterStart, bool aAccepted,
                          const std::string& aReason) noexcept {
  std::vector<RecordRequest> lRequests;
  // An accepted ordinary request sends two records, state first; a refused one, or the reload
  // after start, sends the action alone.
  if (aAccepted && !aReloadAfterStart)
    lRequests.push_back(ServerState(
        BuildServerStateJson(aData, tkServerState::ss_ReloadReceived, /*aSuccess=*/false, /*aAutomatic=*/false, "")));
  lRequests.push_back(Action(BuildReloadReceivedAction(aData, aReloadAfterStart, aAccepted, aReason)));
  Send(aData, lRequests);
}

void NotifyReloadStart(const tPENotifyData& aData, bool aReloadAfterStart) noexcept {
  Send(aData, {Action(BuildReloadStartAction(aData, aReloadAfterStart))});
}

void NotifyReload(const tPENotifyData& aData, bool aSuccess, const std::string& aReason,
                  bool aReloadAfterStart) noexcept {
  // The reload that OPEN programs after a start is the one the server state reports as automatic.
  Send(aData,
       {ServerState(BuildServerStateJson(aData, tkServerState::ss_ReloadEnd, aSuccess, aReloadAfterStart, aReason)),
        Action(BuildReloadAction(aData, aSuccess, aReason, aReloadAfterStart))});
}

}  // namespace promoe
