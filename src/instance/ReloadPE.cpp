#include "instance/ReloadPE.h"

#include <mutex>
#include <random>
#include <shared_mutex>
#include <stdexcept>
#include <string>
#include <utility>

#include "base/BackgroundTaskRunner.h"
#include "base/DateTime.h"
#include "base/ProcessObject.h"
#include "base/SystemRandom.h"
#include "base/TextUtils.h"
#include "base/tZR_Application.h"
#include "instance/InstanceState.h"
#include "instance/LifecycleReports.h"
#include "instance/ReloadQueue.h"
#include "instance/SwapIn.h"
#include "instance/kIN_PROMOE.h"
#include "instance/tPENotifyData.h"

namespace promoe {

namespace {

constexpr const char* kAbortReason = "Abort Reload due to another programmed reload";
constexpr const char* kFailureReason = "PE not available and FileCaches not available or corrupted";
constexpr const char* kCancelledReason = "Reload cancelled: a later OPEN replaced the instance";

std::mutex gTimingLock;
ReloadTiming gTiming;  // guarded by gTimingLock

int32_t RandomSeconds(int32_t aLimit) {
  std::function<int32_t(int32_t)> lRandomSeconds;
  {
    std::lock_guard lGuard(gTimingLock);
    lRandomSeconds = gTiming.fRandomSeconds;
  }
  if (lRandomSeconds) return lRandomSeconds(aLimit);
  thread_local std::mt19937 lGenerator{SystemRandom32()};
  return std::uniform_int_distribution<int32_t>(0, aLimit - 1)(lGenerator);
}

// Holds the instance of the reload that loads: left with it when the process terminates.
ProcessObject<ReloadQueue> gReloadsObject;
ReloadQueue& gReloads = *gReloadsObject;

// Waits the random delay; false when the reload is to be dropped instead (cancelled by OPEN, or the
// process ends).
bool SleepBeforeLoad(std::chrono::milliseconds aDuration, uint64_t aGeneration) {
  std::function<bool(std::chrono::milliseconds)> lSleep;
  {
    std::lock_guard lGuard(gTimingLock);
    lSleep = gTiming.fSleep;
  }
  if (lSleep) return lSleep(aDuration);
  return BackgroundTasks().SleepFor(aDuration, [aGeneration] { return gReloads.Cancelled(aGeneration); });
}

std::string LogDate(DateTime aValue) { return FormatLocalDateTime(/*aWithMilliseconds=*/true, aValue); }

// One request, kept by its background reload until the reload ends.
struct QueuedReload {
  bool fReloadAfterStart = false;
  int32_t fRandomDelay = 0;
  int32_t fRandomSec = 0;
  bool fResult = true;
  DateTime fMsgReceivedTime;
  DateTime fStartLoadTime;
  DateTime fEndLoadTime;
  bool fReloadSuccess = true;
  std::string fReloadFailureReason;
  tPENotifyData fNotifyData;
};

void LogApplication(const std::string& aLine) { Application().Log(tZR_MessageType::let_info, aLine); }

// The background reload of one accepted request. The new instance is built only once the random
// delay has passed, so a reload waiting for up to an hour holds no instance, log writer or
// temporary directory, and copies the instance that serves when its load begins.
void RunBackgroundReload(QueuedReload& aRequest, uint64_t aGeneration) {
  const bool lSlept =
      aRequest.fRandomDelay <= 0 || SleepBeforeLoad(std::chrono::seconds(aRequest.fRandomSec), aGeneration);
  if (gReloads.Cancelled(aGeneration)) {
    LogApplication(std::string("***** RELOAD PROMOE DROPPED before its load: ") + kCancelledReason + " *****");
    return;
  }
  if (!lSlept) {
    LogApplication("***** RELOAD PROMOE DROPPED before its load: the process is ending *****");
    return;
  }

  std::shared_ptr<kIN_PROMOE> lSource;
  std::shared_ptr<kIN_PROMOE> lTempPromoE;
  {
    std::shared_lock lLock(gPromoELock);
    lSource = gPromoE;
    if (!lSource) return;
    lTempPromoE = lSource->DuplicateObj();
  }
  const auto lLog = [&lTempPromoE](const std::string& aLine) {
    lTempPromoE->Logger().Write(tZR_MessageType::let_info, aLine);
  };
  lLog("***** [lTempPromoE] New PE Instance Created *****");
  if (!gReloads.BeginLoad(aGeneration, lTempPromoE)) {
    lLog(std::string("***** [lTempPromoE] ") + kCancelledReason + " *****");
    lTempPromoE->DropCatalogue();
    return;
  }

  tPENotifyData& lNotifyData = aRequest.fNotifyData;
  aRequest.fStartLoadTime = DateTime::Now();
  FillNotifyDataFromEngine(lNotifyData, lTempPromoE->Engine());
  lNotifyData.fLoadConfigStartTime = aRequest.fStartLoadTime;
  lNotifyData.fMsgReceivedTime = aRequest.fStartLoadTime;
  NotifyReloadStart(lNotifyData, aRequest.fReloadAfterStart);

  kPromoEngine& lEngine = lTempPromoE->Engine();
  aRequest.fResult = lTempPromoE->LoadConfig();
  gReloads.EndLoad();
  aRequest.fEndLoadTime = DateTime::Now();
  const bool lErrorOnCacheFiles = lEngine.Loader().ErrorOnLoadFromCacheFiles();
  const bool lErrorOnMorbelin = lEngine.Loader().ErrorOnLoadFromMorbelin();
  lLog(std::string("***** [lTempPromoE] Result [") + FlagText(aRequest.fResult) + "] ErrorOnLoadFromCacheFiles [" +
       FlagText(lErrorOnCacheFiles) + "] ErrorOnLoadFromMorbelin [" + FlagText(lErrorOnMorbelin) + "] *****");

  bool lSwapped = false;
  if (!aRequest.fResult || lErrorOnCacheFiles || lErrorOnMorbelin) {
    aRequest.fReloadFailureReason = gReloads.Cancelled(aGeneration) ? kCancelledReason : kFailureReason;
    lLog(std::string("ERROR : Reload process Failed => ") + aRequest.fReloadFailureReason);
  } else {
    // Freed after the lock is released, unless background work still holds it.
    std::shared_ptr<kIN_PROMOE> lReplaced;
    std::unique_lock lLock(gPromoELock);
    // An OPEN that began after this reload was requested replaces what it copied: its own instance
    // is newer, and may serve other Parameters.
    if (gPromoE == lSource && !gReloads.Cancelled(aGeneration)) {
      lReplaced = SwapIn(lTempPromoE);
      lLog("***** [lTempPromoE] END Load Config New PE => Replaced PE Instance *****");
      lSwapped = true;
    } else {
      aRequest.fReloadFailureReason = kCancelledReason;
      lLog(std::string("***** [lTempPromoE] ") + kCancelledReason + " *****");
    }
  }
  if (!lSwapped) {
    aRequest.fReloadSuccess = false;
    lTempPromoE->DropCatalogue();
  }

  lNotifyData.fLoadConfigEndTime = aRequest.fEndLoadTime;
  lNotifyData.fMsgReceivedTime = aRequest.fReloadAfterStart ? aRequest.fMsgReceivedTime : DateTime::Now();
  NotifyReload(lNotifyData, aRequest.fReloadSuccess, aRequest.fReloadFailureReason, aRequest.fReloadAfterStart);
}

}  // namespace

bool ReloadPE(int32_t aRandomDelay, bool aReloadAfterStart) {
  QueuedReload lRequest;
  lRequest.fReloadAfterStart = aReloadAfterStart;
  lRequest.fRandomDelay = aRandomDelay;
  lRequest.fMsgReceivedTime = DateTime::Now();

  std::shared_ptr<kIN_PROMOE> lCurrent;
  {
    // Shared, so that a swap cannot reset the engine while its links are read.
    std::shared_lock lLock(gPromoELock);
    if (!gPromoE) throw std::runtime_error("Promo engine not opened: call OPEN first");
    lCurrent = gPromoE;
    FillNotifyDataFromEngine(lRequest.fNotifyData, lCurrent->Engine());
  }
  const auto lLog = [&lCurrent](const std::string& aLine) {
    lCurrent->Logger().Write(tZR_MessageType::let_info, aLine);
  };
  lLog("***** RELOAD PROMOE : Random Delay Limit [" + std::to_string(aRandomDelay) + "] (sec) *****");
  lRequest.fNotifyData.fReloadDelayParam = aRandomDelay;
  lRequest.fNotifyData.fMsgReceivedTime = lRequest.fMsgReceivedTime;
  if (aRandomDelay > 0) {
    lRequest.fRandomSec = RandomSeconds(aRandomDelay);
    lRequest.fNotifyData.fReloadDelayChoosed = lRequest.fRandomSec;
    lLog("*****      Random value Choosed " + std::to_string(lRequest.fRandomSec) + " (sec)  => Sleep " +
         std::to_string(static_cast<int64_t>(lRequest.fRandomSec) * 1000) + "  (msec) *****");
  }

  bool lAccepted = true;
  {
    std::unique_lock lLock(gReloadLock);
    const DateTime lNow = DateTime::Now();
    lLog("*****      Last ProgrammedReloadDateTime [" + LogDate(ProgrammedReloadDateTime) + "] vs Now [" +
         LogDate(lNow) + "] *****");
    if (!aReloadAfterStart && ProgrammedReloadDateTime.Value() > 0 && ProgrammedReloadDateTime >= lNow) {
      lLog(std::string("*****      ") + kAbortReason + " *****");
      lRequest.fReloadFailureReason = kAbortReason;
      lAccepted = false;
    } else {
      ProgrammedReloadDateTime = lNow.AddSeconds(lRequest.fRandomSec);
      lLog("*****      Set New Last ProgrammedReloadDateTime = [" + LogDate(ProgrammedReloadDateTime) + "] *****");
    }
  }

  // Sent beside the caller rather than on its thread: OPEN asks for its reload under the OPEN lock
  // and RELOAD on a host thread, and neither may wait for a platform that does not answer.
  BackgroundTasks().Start("NotifyReloadReceived", [lData = lRequest.fNotifyData, aReloadAfterStart, lAccepted,
                                                   lReason = lRequest.fReloadFailureReason] {
    NotifyReloadReceived(lData, aReloadAfterStart, lAccepted, lReason);
  });
  if (!lAccepted) return true;
  const ReloadQueue::tkAdmission lAdmission = gReloads.Submit(
      [lRequest = std::move(lRequest)](uint64_t aGeneration) mutable { RunBackgroundReload(lRequest, aGeneration); });
  if (lAdmission == ReloadQueue::tkAdmission::Joined)
    lLog("*****      Served by the reload already requested *****");
  else if (lAdmission == ReloadQueue::tkAdmission::Queued)
    lLog("*****      Waits for the reload that is loading *****");
  return true;
}

void CancelReloads() {
  gReloads.CancelAll();
  std::unique_lock lLock(gReloadLock);
  ProgrammedReloadDateTime = DateTime();
}

void SetReloadTiming(ReloadTiming aTiming) {
  std::lock_guard lGuard(gTimingLock);
  gTiming = std::move(aTiming);
}

}  // namespace promoe
