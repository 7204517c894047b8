#include "instance/OpenInstance.h"

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <mutex>
#include <shared_mutex>
#include <system_error>

#include "base/BackgroundTaskRunner.h"
#include "base/DateTime.h"
#include "base/TextUtils.h"
#include "base/tZR_Application.h"
#include "base/tZR_LogRetention.h"
#include "catalogue/tZR_LoaderFilesCache.h"
#include "instance/InstanceState.h"
#include "instance/InstanceTempDirectories.h"
#include "instance/LifecycleReports.h"
#include "instance/OpenParameters.h"
#include "instance/ReloadPE.h"
#include "instance/SwapIn.h"
#include "instance/WSSManagerStart.h"
#include "instance/kIN_PROMOE.h"
#include "instance/tPENotifyData.h"

namespace promoe {

namespace {

constexpr const char* kFilesCacheDirectory = "PEFilesCache";
constexpr const char* kTempFilesCacheDirectory = "PEFilesCacheTemp";

std::string LogDate(DateTime aValue) { return FormatLocalDateTime(/*aWithMilliseconds=*/true, aValue); }

void LogApplication(const std::string& aLine) { Application().Log(tZR_MessageType::let_info, aLine); }

void LogInstance(kIN_PROMOE& aInstance, const std::string& aLine) {
  aInstance.Logger().Write(tZR_MessageType::let_info, aLine);
}

void SetInstanceName(const std::string& aInstanceName, const std::string& aQEBPort) {
  std::lock_guard lGuard(gInstanceNameLock);
  gInstanceName = aInstanceName;
  gQEBPort = aQEBPort;
}

// After a failed load OPEN leaves the platform alone for the interval: strictly more whole seconds
// than the interval must have passed. The interval text is converted only here, so a bad text
// fails OPEN only once a failure has been recorded.
bool RetryGateOpen(const std::string& aInterval, DateTime aNow) {
  if (LastMorbelinDownDateTime.Value() == 0) return true;
  return std::llabs(aNow.SecondsSince(LastMorbelinDownDateTime)) > StrToIntOrThrow(aInterval);
}

// Why the cache files cannot serve this start; empty when they can.
std::string CacheDisableReason() {
  std::error_code lIgnored;
  if (!std::filesystem::is_directory(kFilesCacheDirectory, lIgnored)) return "PEFilesCache Dir not found";
  if (!std::filesystem::exists(std::filesystem::path(kFilesCacheDirectory) / tZR_LoaderFilesCache::kLinkFileName,
                               lIgnored))
    return "kPromoLink.json not found";
  return std::string();
}

// What a process killed in the middle of its work left: a swap cut between its renames, which only
// the old copy of the catalogue survived, and the temporary copies of its loads. Runs before the
// cache choice, and before any instance creates an empty PEFilesCache.
void RepairAfterCrash() {
  if (tZR_LoaderFilesCache::RestoreInterruptedSwap(kFilesCacheDirectory))
    LogApplication("                  PEFilesCache restored from PEFilesCache.old, left by an interrupted swap");
  for (const std::string& lName : InstanceTempDirectories::SweepLeftovers(kTempFilesCacheDirectory))
    LogApplication("                  Leftover temporary cache copy [" + std::string(kTempFilesCacheDirectory) + "/" +
                   lName + "] removed");
}

// The manager starts while the catalogue loads; it gets copies of what it needs, not the instance.
void StartWSSManager(const OpenParameters& aParameters, kIN_PROMOE& aInstance) {
  WSSManagerStart lStart;
  lStart.fServer = aParameters.fMorbelinHost;
  lStart.fBearer = aParameters.fMorbelinBearer;
  lStart.fWSSUrl = aParameters.fWSSUrl;
  lStart.fWSSTLS = aParameters.fWSSTLS;
  lStart.fEnvironment = aParameters.fMorbelinEnvironment;
  lStart.fStore = aParameters.fStore;
  lStart.fPromoEngineTestInstance = aParameters.fPromoEngineTestInstance;
  lStart.fCacheDirectory = aInstance.StaticCacheDirectory();
  lStart.fEnableLog = IsSwitchOn(aParameters.fEnableWSSLog);
  lStart.fLogFileName = aParameters.fWSSLogFileName;
  RequestWSSManager(lStart);
}

// What one OPEN decided, for the reports, the programmed reload and the envelope.
struct OpenOutcome {
  bool fSuccess = false;
  bool fUseCacheFiles = true;
  std::string fStatus;
  DateTime fLoadStart;
  DateTime fLoadEnd;
};

// Builds a new instance and loads its catalogue, from the cache files when they look usable,
// falling back to the platform when they are not. The instance is not published yet.
std::shared_ptr<kIN_PROMOE> LoadNewInstance(const OpenParameters& aParameters, OpenOutcome& aOutcome) {
  RepairAfterCrash();
  const std::string lDisableReason = CacheDisableReason();
  aOutcome.fUseCacheFiles = lDisableReason.empty();
  // A store listed twice throws here, before anything is published: the earlier instance stays.
  auto lInstance = std::make_shared<kIN_PROMOE>(aParameters, aOutcome.fUseCacheFiles);
  if (!aOutcome.fUseCacheFiles)
    LogInstance(*lInstance, "***** Use File Cache Disable Reason [" + lDisableReason + "] ***** ");
  StartWSSManager(aParameters, *lInstance);

  aOutcome.fSuccess = lInstance->LoadConfig();
  if (aOutcome.fUseCacheFiles && (!aOutcome.fSuccess || lInstance->Engine().Loader().ErrorOnLoadFromCacheFiles())) {
    LogInstance(*lInstance, "***** Error on Cache Files => Try to load data from Morbelin ***** ");
    lInstance->DropCatalogue();
    aOutcome.fUseCacheFiles = false;
    lInstance = std::make_shared<kIN_PROMOE>(aParameters, false);
    aOutcome.fSuccess = lInstance->LoadConfig();
    const kPromoLoader& lLoader = lInstance->Engine().Loader();
    if (!aOutcome.fSuccess || lLoader.ErrorOnLoadFromCacheFiles() || lLoader.ErrorOnLoadFromMorbelin()) {
      LogInstance(*lInstance, std::string("***** Error on Cache Files [") +
                                  FlagText(lLoader.ErrorOnLoadFromCacheFiles()) + "] and/or Morbelin not respond [" +
                                  FlagText(lLoader.ErrorOnLoadFromMorbelin()) + "] => Load Config FAILED ***** ");
      aOutcome.fSuccess = false;
    }
  }
  if (!aOutcome.fUseCacheFiles && lInstance->Engine().Loader().ErrorOnLoadFromMorbelin()) {
    LogInstance(*lInstance, "***** Error on Loading Data From Morbelin => Load Config FAILED ***** ");
    aOutcome.fSuccess = false;
  }
  return lInstance;
}

// Publishes the new instance: a successful load is swapped in as a reload's is; a failed one is
// published only when no instance serves yet, so a failed OPEN never takes a good catalogue away.
// The caller holds gPromoELock exclusively. Answers the instance replaced, for the caller to free.
std::shared_ptr<kIN_PROMOE> PublishNewInstance(const std::shared_ptr<kIN_PROMOE>& aInstance,
                                               const OpenOutcome& aOutcome) {
  if (!aOutcome.fSuccess) {
    if (!gPromoE)
      gPromoE = aInstance;
    else
      LogInstance(*aInstance, "***** Load Config FAILED => the PE Instance already serving stays in place ***** ");
    return nullptr;
  }
  return SwapIn(aInstance);
}

// The outcome's status, LastMorbelinDownDateTime and their log lines, then the temporary directory
// goes. The caller holds gOpenLock, and gPromoELock exclusively.
void RecordOutcome(kIN_PROMOE& aInstance, OpenOutcome& aOutcome) {
  const kPromoLoader& lLoader = aInstance.Engine().Loader();
  const std::string lFlags = std::string("ErrorOnLoadFromCacheFiles [") +
                             FlagText(lLoader.ErrorOnLoadFromCacheFiles()) + "] ErrorOnLoadFromMorbelin [" +
                             FlagText(lLoader.ErrorOnLoadFromMorbelin()) + "]";
  if (aOutcome.fSuccess) {
    aOutcome.fStatus =
        aOutcome.fUseCacheFiles ? "Success : Loaded with Cache Files" : "Success : Loaded with Morbelin realtime Data";
    LastMorbelinDownDateTime = DateTime();
    LogInstance(aInstance, "***** Load Config SUCCESS => " + lFlags + " =>  Reset LastMorbelinDownDateTime [" +
                               LogDate(LastMorbelinDownDateTime) + "] ***** ");
    LogApplication("                   Success Reset LastMorbelinDownDateTime");
  } else {
    aOutcome.fStatus = "Load Config FAILED => => " + lFlags + " => SET LastMorbelinDownDateTime [" +
                       LogDate(LastMorbelinDownDateTime) + "]";
    LastMorbelinDownDateTime = DateTime::Now();
    LogInstance(aInstance, "***** Load Config FAILED => => " + lFlags + " => SET LastMorbelinDownDateTime [" +
                               LogDate(LastMorbelinDownDateTime) + "] ***** ");
    LogApplication("                  Failed => SET LastMorbelinDownDateTime [" + LogDate(LastMorbelinDownDateTime) +
                   "]");
  }
  aOutcome.fLoadEnd = DateTime::Now();
  aInstance.RemoveTempCacheFiles();
}

}  // namespace

bool OpenInstance(const std::string& aInput) {
  OpenOutcome lOutcome;
  const DateTime lOpenStart = DateTime::Now();
  lOutcome.fLoadStart = lOpenStart;
  lOutcome.fLoadEnd = lOpenStart;
  SetInstanceName(std::string(), std::string());

  const OpenParameters lParameters = ReadOpenParameters(aInput);
  SetLogDirectoryMaxSize(int64_t{lParameters.fLogDirectoryMaxSizeMBValue} * 1024 * 1024);
  SetInstanceName(lParameters.fInstanceName, lParameters.fQEBPort);
  const std::string& lInterval = lParameters.fMorbelinDownNoRetryIntervalSec;

  tPENotifyData lNotifyData;
  FillNotifyDataFromParams(lNotifyData, lParameters);
  lNotifyData.fMsgReceivedTime = lOpenStart;
  lNotifyData.fReloadDelayParam = lParameters.fStartReloadDelaySec;
  BackgroundTasks().Start("NotifyStartReceived", [lNotifyData] { NotifyStartReceived(lNotifyData); });

  // OPEN calls take turns; each ends what the earlier ones started before it replaces their instance.
  std::unique_lock lOpenLock(gOpenLock);
  bool lServing = false;
  {
    std::shared_lock lLock(gPromoELock);
    lServing = gPromoE != nullptr;
  }
  std::shared_ptr<kIN_PROMOE> lLoaded;
  std::shared_ptr<kIN_PROMOE> lReplaced;  // freed once no lock is held
  LogApplication("PROMO ENGINE OPEN => Initial LastMorbelinDownDateTime [" + LogDate(LastMorbelinDownDateTime) + "]");
  const DateTime lNow = DateTime::Now();
  if (RetryGateOpen(lInterval, lNow)) {
    lOutcome.fLoadStart = DateTime::Now();
    if (LastMorbelinDownDateTime.Value() > 0) {
      LogApplication("                  Retry => Diff(LastMorbelinDownDateTime [" + LogDate(LastMorbelinDownDateTime) +
                     "], Now [" + LogDate(lOutcome.fLoadStart) + "]) > [" + lInterval + "] sec");
      LastMorbelinDownDateTime = lOutcome.fLoadStart;
      LogApplication("                        => SET LastMorbelinDownDateTime [" + LogDate(LastMorbelinDownDateTime) +
                     "]");
    }
    CancelReloads();
    // With an instance serving, the new one loads beside it and sales go on until the swap. The
    // first instance of the process is loaded under the lock: transactions wait for it, as they have
    // nothing else to work on.
    std::unique_lock lLock(gPromoELock, std::defer_lock);
    if (!lServing) lLock.lock();
    lLoaded = LoadNewInstance(lParameters, lOutcome);
    if (!lLock.owns_lock()) lLock.lock();
    lReplaced = PublishNewInstance(lLoaded, lOutcome);
    RecordOutcome(*lLoaded, lOutcome);
    lLock.unlock();
  } else {
    LogApplication(
        "                  Failed => due Morbeli Down => No Retry due to no retry intervall "
        "Diff(LastMorbelinDownDateTime [" +
        LogDate(LastMorbelinDownDateTime) + "], Now [" + LogDate(lNow) + "]) > [" + lInterval + "] sec");
    lOutcome.fStatus = "Start Aborted due to no retry idle intervall: LastMorbelinDownDateTime [" +
                       LogDate(LastMorbelinDownDateTime) + "], Iddle Intervall [" + lInterval + "] sec";
  }

  {
    std::shared_lock lLock(gPromoELock);
    // Without any instance yet (no OPEN has loaded one) the report keeps the Parameters' values.
    if (gPromoE) FillNotifyDataFromEngine(lNotifyData, gPromoE->Engine());
  }
  lNotifyData.fMsgReceivedTime = lOutcome.fLoadStart;
  lNotifyData.fLoadConfigStartTime = lOutcome.fLoadStart;
  lNotifyData.fLoadConfigEndTime = lOutcome.fLoadEnd;
  BackgroundTasks().Start("NotifyStart", [lNotifyData, lSuccess = lOutcome.fSuccess, lStatus = lOutcome.fStatus] {
    NotifyStart(lNotifyData, lSuccess, lStatus);
  });
  const DateTime lFinalDownDateTime = LastMorbelinDownDateTime;

  if (lOutcome.fSuccess && lOutcome.fUseCacheFiles) {
    LogInstance(*lLoaded, "***** PROGRAMMED RELOAD PROMOE AFTER START *****  [" + LogDate(DateTime::Now()) + "]");
    ReloadPE(lParameters.fStartReloadDelaySec, /*aReloadAfterStart=*/true);
  }
  lOpenLock.unlock();
  lReplaced.reset();
  LogApplication("                  => Final LastMorbelinDownDateTime [" + LogDate(lFinalDownDateTime) + "]");
  return lOutcome.fSuccess;
}

}  // namespace promoe
