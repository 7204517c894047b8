#include <cstdlib>
#include <filesystem>
#include <memory>
#include <mutex>
#include <system_error>

#include "base/DateTime.h"
#include "base/TextUtils.h"
#include "base/tZR_Application.h"
#include "host/ExportRequests.h"
#include "host/HostState.h"
#include "host/OpenParameters.h"
#include "host/ResultEnvelope.h"
#include "host/kIN_PROMOE.h"

namespace promoe {

namespace {

std::string LogDate(DateTime aValue) { return FormatLocalDateTime(true, aValue); }

void LogApplication(const std::string& aLine) { Application().Log(tZR_MessageType::let_info, aLine); }

// After a failed load OPEN leaves the platform alone for the interval: strictly more whole seconds
// than the interval must have passed. The interval text is converted only here, so a bad text
// fails OPEN only once a failure has been recorded.
bool RetryGateOpen(const std::string& aInterval, DateTime aNow) {
  if (LastMorbelinDownDateTime.Value() == 0) return true;
  return std::llabs(aNow.SecondsSince(LastMorbelinDownDateTime)) > StrToIntOrThrow(aInterval);
}

void RemoveTempDirectory(kIN_PROMOE& aInstance) {
  const std::string& lDirectory = aInstance.Engine().TempFilesCacheDirectory();
  aInstance.Logger().Write(tZR_MessageType::let_info, "***** Remove Temp Cache Files [" + lDirectory + "] ***** ");
  std::error_code lIgnored;
  std::filesystem::remove_all(lDirectory, lIgnored);
}

}  // namespace

tExportAnswer OpenRequest(const std::string& aInput) {
  const OpenParameters lParameters = ReadOpenParameters(aInput);
  const std::string& lInterval = lParameters.fMorbelinDownNoRetryIntervalSec;
  bool lSuccess = false;
  DateTime lFinalDownDateTime;
  {
    std::unique_lock lLock(gPromoELock);
    gInstanceName = lParameters.fInstanceName;
    gQEBPort = lParameters.fQEBPort;
    LogApplication("PROMO ENGINE OPEN => Initial LastMorbelinDownDateTime [" + LogDate(LastMorbelinDownDateTime) + "]");
    const DateTime lNow = DateTime::Now();
    if (RetryGateOpen(lInterval, lNow)) {
      if (LastMorbelinDownDateTime.Value() > 0) {
        LogApplication("                  Retry => Diff(LastMorbelinDownDateTime [" + LogDate(LastMorbelinDownDateTime) +
                       "], Now [" + LogDate(lNow) + "]) > [" + lInterval + "] sec");
        LastMorbelinDownDateTime = lNow;
        LogApplication("                        => SET LastMorbelinDownDateTime [" + LogDate(LastMorbelinDownDateTime) +
                       "]");
      }
      // A store listed twice throws here, before anything is published: the earlier instance stays.
      const auto lInstance = std::make_shared<kIN_PROMOE>(lParameters, false);
      gPromoE = lInstance;
      // The instance starts with an empty catalogue; there is nothing that could fail to load.
      lSuccess = true;
      LastMorbelinDownDateTime = DateTime();
      LogApplication("                   Success Reset LastMorbelinDownDateTime");
      RemoveTempDirectory(*lInstance);
    } else {
      LogApplication(
          "                  Failed => due Morbeli Down => No Retry due to no retry intervall "
          "Diff(LastMorbelinDownDateTime [" +
          LogDate(LastMorbelinDownDateTime) + "], Now [" + LogDate(lNow) + "]) > [" + lInterval + "] sec");
    }
    lFinalDownDateTime = LastMorbelinDownDateTime;
  }
  const std::string lLogFile = Application().GetLogFileName();
  LogApplication("                  => Final LastMorbelinDownDateTime [" + LogDate(lFinalDownDateTime) + "]");
  if (lSuccess) return {true, EnvelopeSuccess(lLogFile)};
  return {false, EnvelopeLoadFailure(lLogFile)};
}

}  // namespace promoe
