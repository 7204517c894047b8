/*
 * Turns the OPEN texts into a working engine instance, loads its catalogue within time and size
 * bounds, and settles what becomes of the cache files that load wrote. The constructor builds log,
 * temporary directory, transport and engine in that order, since each needs the one before. For a
 * fresh load, DuplicateObj makes a new instance, LoadConfig fills it, and then either
 * CommitCacheFiles puts its files in place or DropCatalogue discards them. LoadConfig and
 * CancelLoad meet in the transport, which the engine owns and fTransport only points to.
 */
#include "instance/kIN_PROMOE.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <system_error>

#include "base/DateTime.h"
#include "base/PathText.h"
#include "base/TextUtils.h"
#include "base/Utf8Path.h"
#include "base/tZR_Application.h"
#include "catalogue/tZR_LoaderFilesCache.h"
#include "instance/InstanceTempDirectories.h"
#include "instance/LoadDeadlineTransport.h"
#include "platform/SystemHttpTransport.h"

namespace promoe {

namespace {

// Relative names: the constructor creates them under the current directory of that moment and
// hands them to the engine as they stand.
constexpr const char* kFilesCacheDirectory = "PEFilesCache";
constexpr const char* kClusterFileCacheDirectory = "PEFilesCacheStaticInfo";
constexpr const char* kTempFilesCacheDirectory = "PEFilesCacheTemp";

// Writes the option texts as they were received, not the values read from them. The bearer is left
// out on purpose of secrecy: keep it so when adding lines. For an instance made by DuplicateObj, a
// switch that is off shows as an empty text, SmartProcessCustomView as "0".
void LogStartLines(tZR_LogWriter& aLog, const OpenParameters& aParameters, bool aUseCacheFiles) {
  const std::string lCurrentDirectory = PathToUtf8(std::filesystem::current_path());
  const auto lInfo = [&aLog](const std::string& aLine) { aLog.Write(tZR_MessageType::let_info, aLine); };
  lInfo("***** START ***** [" + FormatLocalDateTime(/*aWithMilliseconds=*/true, DateTime::Now()) + "]");
  lInfo("Server: " + aParameters.fMorbelinHost);
  lInfo("Environment: " + aParameters.fMorbelinEnvironment);
  lInfo("Store: " + aParameters.fStore);
  lInfo("LoadOldCampaigns: " + aParameters.fLoadOldCampaigns);
  lInfo("CumulativeLoginOnBenefit: " + aParameters.fCumulativeLogicOnBenefit);
  lInfo("EnablePromoChoices: " + aParameters.fEnablePromoChoices);
  lInfo("SaveClusterCacheToFile: " + aParameters.fSaveClusterCacheToFile);
  lInfo("NrPastDaysLoaded: " + aParameters.fNrPastDaysLoaded);
  lInfo("NrRetry: " + aParameters.fNrRetry);
  lInfo("LoadTestPromo: " + aParameters.fLoadTestPromo);
  lInfo("PromoEngineTestInstance: " + aParameters.fPromoEngineTestInstance);
  lInfo("EnableLoyaltyCustomerCrmService: " + aParameters.fEnableLoyaltyCustomerCrmService);
  lInfo("EnableMorbelinClientLog: " + aParameters.fEnableMorbelinClientLog);
  lInfo("PEFilesCache: " + JoinPath(lCurrentDirectory, kFilesCacheDirectory));
  lInfo("PEFilesCacheStaticInfo: " + JoinPath(lCurrentDirectory, kClusterFileCacheDirectory));
  lInfo("PEFilesCacheTemp: " + JoinPath(lCurrentDirectory, kTempFilesCacheDirectory));
  lInfo(std::string("UseCacheFiles: ") + (aUseCacheFiles ? "1" : "0"));
  lInfo("SmartProcessCustomView: " + aParameters.fSmartProcessCustomView);
  lInfo("EnableCartLinePreOrder: " + aParameters.fEnableCartLinePreOrder);
  lInfo("EnableCartLineRowSplit: " + aParameters.fEnableCartLineRowSplit);
}

// Carries the options into the loader and the engine before any load. DuplicateObj reads the same
// settings back, so an option added here must be added there too, or a duplicate silently falls
// back to the default.
void ApplyOptions(kPromoEngine& aEngine, const OpenParameters& aParameters) {
  kPromoLoader& lLoader = aEngine.Loader();
  lLoader.SetServer(aParameters.fMorbelinHost);
  lLoader.SetEnvironment(aParameters.fMorbelinEnvironment);
  lLoader.SetToken(aParameters.fMorbelinBearer);
  lLoader.SetLoadOldCampaigns(IsSwitchOn(aParameters.fLoadOldCampaigns));
  lLoader.SetCumulativeLogicOnBenefit(IsSwitchOn(aParameters.fCumulativeLogicOnBenefit));
  lLoader.SetEnablePromoChoices(IsSwitchOn(aParameters.fEnablePromoChoices));
  lLoader.SetSaveClusterCacheToFile(IsSwitchOn(aParameters.fSaveClusterCacheToFile));
  // Both texts were checked when the Parameters were read.
  lLoader.SetNrPastDaysLoaded(aParameters.fNrPastDaysLoadedValue);
  lLoader.SetNrRetry(aParameters.fNrRetryValue);
  lLoader.SetLoadTestPromo(IsSwitchOn(aParameters.fLoadTestPromo));
  lLoader.SetPromoEngineTestInstance(IsSwitchOn(aParameters.fPromoEngineTestInstance));
  lLoader.SetEnableLoyaltyCustomerCrmService(IsSwitchOn(aParameters.fEnableLoyaltyCustomerCrmService));
  lLoader.SetEnableMorbelinClientLog(IsSwitchOn(aParameters.fEnableMorbelinClientLog));
  // Read by IsOnUnlessZero, unlike the other switches here, so DuplicateObj has to write its off
  // state as "0" and not as an empty text.
  lLoader.SetSmartProcessCustomView(IsOnUnlessZero(aParameters.fSmartProcessCustomView));
  lLoader.SetEnableCartLinePreOrder(IsSwitchOn(aParameters.fEnableCartLinePreOrder));
  lLoader.SetEnableCartLineRowSplit(IsSwitchOn(aParameters.fEnableCartLineRowSplit));
  // Taken back from the loader, so engine and loader start with the same answer. These are copies:
  // setting the loader alone later does not change the engine's options.
  aEngine.Options().fEnableCartLinePreOrder = lLoader.EnableCartLinePreOrder();
  aEngine.Options().fEnableCartLineRowSplit = lLoader.EnableCartLineRowSplit();
  aEngine.Options().fCartLineRowSplitMaxLines = aParameters.fCartLineRowSplitMaxLinesValue;
  aEngine.SetEngineTrace(aParameters.fEngineTraceValue);
  lLoader.SetLookupTimeout(std::chrono::seconds(aParameters.fLookupTimeoutSec));
  lLoader.SetLookupBackOff(std::chrono::seconds(aParameters.fLookupBackOffSec));
}

// Items up to the first empty one: "A;B;;C" serves A and B. Items are taken as written, in one pass
// over the text, since a chain may list tens of thousands of stores.
void AddManagedStores(kPromoEngine& aEngine, const std::string& aStore) {
  // With "A;B;;C" the starts are 0, 2 and 4; at 4 the next separator is found at once, the item is
  // empty and the loop ends. A trailing separator is harmless: for "A;" the second start equals
  // the length, where substr still answers an empty text. A leading one leaves the instance
  // without stores.
  for (size_t lStart = 0;;) {
    const size_t lEnd = aStore.find(';', lStart);
    const std::string lCode = aStore.substr(lStart, lEnd == std::string::npos ? std::string::npos : lEnd - lStart);
    if (lCode.empty()) break;
    aEngine.AddManagedStore(lCode);
    if (lEnd == std::string::npos) break;
    lStart = lEnd + 1;
  }
}

}  // namespace

kIN_PROMOE::kIN_PROMOE(const OpenParameters& aParameters, bool aUseCacheFiles) {
  // Directories that already exist are no error. One that cannot be created throws here, before
  // log and engine exist.
  for (const char* lDirectory : {kFilesCacheDirectory, kClusterFileCacheDirectory, kTempFilesCacheDirectory})
    std::filesystem::create_directories(lDirectory);

  // Anchored now, so the log stays in one place should the host change its current directory later.
  const std::string lLogDirectory =
      JoinPath(PathToUtf8(std::filesystem::current_path()), JoinPath("LogFiles", "PromoEngine"));
  fLogger = std::make_unique<tZR_LogWriter>("kIN_PROMOE", lLogDirectory, 0, true);
  fLogger->SetShowInstanceGuid(true);
  LogStartLines(*fLogger, aParameters, aUseCacheFiles);

  // The log's GUID names the directory, so an instance loading while another serves writes to
  // files of its own.
  const std::string lTempDirectory = std::string(kTempFilesCacheDirectory) + "/PE_Instance_" + fLogger->GuidText();
  // Registered before it is created, so the directory never exists without being registered.
  InstanceTempDirectories::Register(lTempDirectory);
  std::filesystem::create_directories(lTempDirectory);
  fLoadConfigTimeoutSec = aParameters.fLoadConfigTimeoutSec;
  auto lTransport = std::make_unique<LoadDeadlineTransport>(NewSystemHttpTransport());
  // The pointer must be taken before the transport is moved into the engine below. It stays usable
  // only as long as fEngine does.
  fTransport = lTransport.get();
  fPlatformAnswerMaxSizeMB = aParameters.fPlatformAnswerMaxSizeMBValue;
  fLoadMaxSizeMB = aParameters.fLoadMaxSizeMBValue;
  // On a 32-bit system an answer is bounded by the address space anyway.
  const uint64_t lAnswerMaxBytes = uint64_t{static_cast<uint32_t>(fPlatformAnswerMaxSizeMB)} << 20;
  // Megabytes become bytes by the shift: 64 gives 67108864. The value is widened to 64 bits first,
  // since 4096 MB is 4294967296, one more than 32 bits hold; where size_t has 32 bits, the minimum
  // then cuts it to 4294967295. The bound on the whole load is passed in 64 bits and needs no cut.
  fTransport->SetAnswerBounds(static_cast<size_t>(std::min<uint64_t>(lAnswerMaxBytes, SIZE_MAX)),
                              uint64_t{static_cast<uint32_t>(fLoadMaxSizeMB)} << 20);
  fEngine = std::make_unique<kPromoEngine>(kFilesCacheDirectory, lTempDirectory, kClusterFileCacheDirectory,
                                           IsSwitchOn(aParameters.fEnableMorbelinClientLog), aUseCacheFiles,
                                           std::move(lTransport));
  fEngine->SetLogger(fLogger.get());
  ApplyOptions(*fEngine, aParameters);
  // Lets the loader give up its retries once the load has been stopped, instead of going through
  // all of NrRetry. The lambda copies the pointer, so it does not depend on this.
  fEngine->Loader().SetStopRetrying([lTransport = fTransport] { return lTransport->LoadStopped(); });
  // The destructor does not run for a constructor that throws, so its removal of the temporary
  // directory has to be done here as well.
  try {
    AddManagedStores(*fEngine, aParameters.fStore);
  } catch (...) {
    // The instance is never published: leave no directory of it behind.
    std::error_code lIgnored;
    // The error_code form keeps a failed removal from replacing the exception that is passed on to
    // the caller.
    std::filesystem::remove_all(lTempDirectory, lIgnored);
    throw;
  }
}

// Reads the settings back from the loader and the engine into OpenParameters and runs the normal
// constructor on them. The result has no catalogue yet; the caller still has to call LoadConfig on
// it.
std::shared_ptr<kIN_PROMOE> kIN_PROMOE::DuplicateObj() const {
  const kPromoLoader& lLoader = fEngine->Loader();
  const auto lSwitch = [](bool aOn) { return std::string(aOn ? "1" : ""); };
  OpenParameters lParameters;
  lParameters.fMorbelinHost = lLoader.Server();
  lParameters.fMorbelinEnvironment = lLoader.Environment();
  lParameters.fMorbelinBearer = lLoader.Token();
  // The separator goes in only once the text holds something: A and B give "A;B". A leading one
  // would make AddManagedStores stop at an empty first item.
  for (const auto& lStore : fEngine->ManagedStores())
    lParameters.fStore += (lParameters.fStore.empty() ? "" : ";") + lStore.first;
  lParameters.fLoadOldCampaigns = lSwitch(lLoader.LoadOldCampaigns());
  lParameters.fCumulativeLogicOnBenefit = lSwitch(lLoader.CumulativeLogicOnBenefit());
  lParameters.fEnablePromoChoices = lSwitch(lLoader.EnablePromoChoices());
  lParameters.fSaveClusterCacheToFile = lSwitch(lLoader.SaveClusterCacheToFile());
  // The value is what ApplyOptions uses; the text beside it is for the START lines.
  lParameters.fNrPastDaysLoadedValue = lLoader.NrPastDaysLoaded();
  lParameters.fNrPastDaysLoaded = std::to_string(lParameters.fNrPastDaysLoadedValue);
  lParameters.fNrRetryValue = lLoader.NrRetry();
  lParameters.fNrRetry = std::to_string(lParameters.fNrRetryValue);
  lParameters.fLoadTestPromo = lSwitch(lLoader.LoadTestPromo());
  lParameters.fPromoEngineTestInstance = lSwitch(lLoader.PromoEngineTestInstance());
  lParameters.fEnableLoyaltyCustomerCrmService = lSwitch(lLoader.EnableLoyaltyCustomerCrmService());
  lParameters.fEnableMorbelinClientLog = lSwitch(lLoader.EnableMorbelinClientLog());
  lParameters.fSmartProcessCustomView = lLoader.SmartProcessCustomView() ? "1" : "0";
  lParameters.fEnableCartLinePreOrder = lSwitch(lLoader.EnableCartLinePreOrder());
  lParameters.fEnableCartLineRowSplit = lSwitch(lLoader.EnableCartLineRowSplit());
  lParameters.fCartLineRowSplitMaxLinesValue = static_cast<int32_t>(fEngine->Options().fCartLineRowSplitMaxLines);
  lParameters.fCartLineRowSplitMaxLines = std::to_string(lParameters.fCartLineRowSplitMaxLinesValue);
  // Without it the new instance would trace every step, as an instance does by default.
  lParameters.fEngineTraceValue = fEngine->EngineTrace();
  lParameters.fLoadConfigTimeoutSec = fLoadConfigTimeoutSec;
  // ApplyOptions set whole seconds, so the cast back to seconds loses nothing.
  lParameters.fLookupTimeoutSec =
      static_cast<int32_t>(std::chrono::duration_cast<std::chrono::seconds>(lLoader.LookupTimeout()).count());
  lParameters.fLookupBackOffSec =
      static_cast<int32_t>(std::chrono::duration_cast<std::chrono::seconds>(lLoader.LookupBackOff()).count());
  lParameters.fPlatformAnswerMaxSizeMBValue = fPlatformAnswerMaxSizeMB;
  lParameters.fLoadMaxSizeMBValue = fLoadMaxSizeMB;
  // False marks the copy as loading from the platform, which is also what makes its
  // CommitCacheFiles move the files.
  return std::make_shared<kIN_PROMOE>(lParameters, false);
}

// Answers true only when the engine loaded and nothing stopped the load on the way. A plain
// failure of the engine is passed on as false without the error line below.
bool kIN_PROMOE::LoadConfig() {
  fTransport->BeginLoad(std::chrono::seconds(fLoadConfigTimeoutSec));
  bool lLoaded = false;
  try {
    lLoaded = fEngine->LoadConfig();
  } catch (...) {
    // The load must be closed on this way out too, or the transport would go on applying its
    // limits to later requests.
    fTransport->EndLoad();
    throw;
  }
  // The flags are read after EndLoad: a CancelLoad arriving later does nothing, so they no longer
  // change during the tests below.
  const bool lDeadlinePassed = fTransport->EndLoad();
  const bool lCancelled = fTransport->Cancelled();
  const bool lBoundPassed = fTransport->LoadBoundPassed();
  if (!lDeadlinePassed && !lCancelled && !lBoundPassed) {
    // Here, before the swap takes the exclusive lock, the sales still go on.
    if (lLoaded) fEngine->Loader().FilesCache().SyncTempDirectory();
    return lLoaded;
  }
  // Cluster and translation fetches do not mark the load as failed on their own; a load the
  // deadline cut short is incomplete wherever it was cut.
  fEngine->Loader().SetErrorOnLoadFromMorbelin(true);
  // Several causes may hold at once, but one line is written: cancellation comes first, then the
  // size bound, then the deadline.
  fLogger->Write(tZR_MessageType::let_error, lCancelled ? std::string("***** Load Config CANCELLED *****")
                                             : lBoundPassed
                                                 ? "***** Load Config answers past LoadMaxSizeMB [" +
                                                       std::to_string(fLoadMaxSizeMB) + "] MB REFUSED *****"
                                                 : "***** Load Config DEADLINE of LoadConfigTimeoutSec [" +
                                                       std::to_string(fLoadConfigTimeoutSec) + "] sec PASSED *****");
  return false;
}

// Touches only the transport. The thread inside LoadConfig sees the cancellation after its EndLoad
// and answers false.
void kIN_PROMOE::CancelLoad() { fTransport->Cancel(); }

// SwapIn calls this under the exclusive lock, so slow work belongs before it, as LoadConfig does
// with the sync of the temporary directory.
void kIN_PROMOE::CommitCacheFiles() {
  if (fEngine->Loader().UseCacheFiles()) return;
  tZR_LoaderFilesCache& lFilesCache = fEngine->Loader().FilesCache();
  fLogger->Write(tZR_MessageType::let_info, "***** Move Cache Files from TempDirectory [" +
                                                lFilesCache.TempDirectory() + "] => to final directory [" +
                                                lFilesCache.Directory() + "] ***** ");
  lFilesCache.MoveFromTempToFinal();
}

void kIN_PROMOE::RemoveTempCacheFiles() {
  tZR_LoaderFilesCache& lFilesCache = fEngine->Loader().FilesCache();
  fLogger->Write(tZR_MessageType::let_info,
                 "***** Remove Temp Cache Files [" + lFilesCache.TempDirectory() + "] ***** ");
  lFilesCache.RemoveTempDirectory();
}

// Reset gets false here, where SwapIn passes true to save the cluster cache: an instance that
// never served has no look-ups worth keeping.
void kIN_PROMOE::DropCatalogue() {
  RemoveTempCacheFiles();
  fEngine->Reset(false);
}

// Resolved against the current directory at the time of the call; the text handed out no longer
// depends on later changes of it.
std::string kIN_PROMOE::StaticCacheDirectory() const {
  return std::filesystem::absolute(fEngine->Loader().FilesCache().ClusteFileCacheDirectory()).string();
}

// Log and engine both still exist in this body. Afterwards the engine is destroyed before the log
// it writes to, the reverse of their declaration.
kIN_PROMOE::~kIN_PROMOE() {
  fLogger->Write(tZR_MessageType::let_info, "***** DESTROY *****");
  // The directory is this instance's alone (its GUID names it); after a successful swap it has
  // become the final cache directory and is no longer there.
  fEngine->Loader().FilesCache().RemoveTempDirectory();
}

// Reads the application's information only, so it can answer without an instance.
std::string kIN_PROMOE::GetDriverVersion() {
  const tZR_ApplicationInfo& lInfo = Application().Info();
  return "Version " + lInfo.Version() + " - " + FormatDateTime("dd/mm/yyyy", lInfo.ReleaseDate());
}

}  // namespace promoe
