/*
 * Ties together the log, per-thread timers, message texts and version data. Switches, messages and
 * version data are read once in the constructor and stay constant, so they need no lock; the last
 * error and the timers each have their own. GetMessage looks a text up, fills in its values and
 * then turns written line breaks into real ones. Application() makes the process's instance on
 * first use and marks it as finalizing before it is destroyed.
 */
#include "base/tZR_Application.h"

#include "base/HostInfo.h"
#include "base/PathText.h"
#include "base/ProcessObject.h"
#include "base/tZR_LogWriter.h"

namespace promoe {

namespace {

// Splits at the first colon only, so "a:b:c" gives id "a" with text "b:c". A line without a colon
// is skipped, a CR before the line feed is dropped, and the last line needs no line feed.
std::unordered_map<std::string, std::string> ReadMessages(std::string_view aText) {
  std::unordered_map<std::string, std::string> lMessages;
  size_t lStart = 0;
  while (lStart < aText.size()) {
    size_t lEnd = aText.find('\n', lStart);
    if (lEnd == std::string_view::npos) lEnd = aText.size();
    std::string_view lLine = aText.substr(lStart, lEnd - lStart);
    if (!lLine.empty() && lLine.back() == '\r') lLine.remove_suffix(1);
    const size_t lColon = lLine.find(':');
    if (lColon != std::string_view::npos)
      lMessages.emplace(std::string(lLine.substr(0, lColon)), std::string(lLine.substr(lColon + 1)));
    lStart = lEnd + 1;
  }
  return lMessages;
}

// One pass from left to right, so a "%s" inside an inserted value is not filled again. "%d of %s,
// 50%%" with "3" and "x" gives "3 of x, 50%". Once the values run out, the remaining placeholders
// stay as written.
std::string FillValues(const std::string& aText, const std::vector<std::string>& aValues) {
  std::string lResult;
  size_t lNext = 0;
  for (size_t i = 0; i < aText.size(); ++i) {
    const char c = aText[i];
    const char lFollowing = i + 1 < aText.size() ? aText[i + 1] : '\0';
    // Tested before the placeholders and skips both characters, so "%%s" gives the text "%s" and
    // uses no value.
    if (c == '%' && lFollowing == '%') {
      lResult += '%';
      ++i;
    } else if (c == '%' && (lFollowing == 's' || lFollowing == 'd') && lNext < aValues.size()) {
      lResult += aValues[lNext++];
      ++i;
    } else {
      lResult += c;
    }
  }
  return lResult;
}

// The search resumes behind the inserted text, so a replacement that contains aFrom is not
// replaced again. aFrom must not be empty, or it would match at every position.
std::string ReplaceAll(std::string aText, std::string_view aFrom, std::string_view aTo) {
  for (size_t lAt = aText.find(aFrom); lAt != std::string::npos; lAt = aText.find(aFrom, lAt + aTo.size()))
    aText.replace(lAt, aFrom.size(), aTo);
  return aText;
}

// Uses only the time of day: from 86,399,900 ms, just before midnight, to 100 ms after it gives
// -86,399,800.
int32_t ElapsedSince(DateTime aStart) {
  return static_cast<int32_t>(DateTime::Now().MillisecondsSinceMidnight() - aStart.MillisecondsSinceMidnight());
}

}  // namespace

tZR_Application::tZR_Application(const std::string& aHostDirectory, const std::string& aHostName,
                                 const std::vector<std::string>& aArguments, const StringTable& aVersionTable,
                                 std::string_view aMessages)
    : fHostDirectory(aHostDirectory),
      fIsBatch(!GetSwitchValue(aArguments, "/BATCH", /*aWhole=*/true).empty()),
      fIsDebug(!GetSwitchValue(aArguments, "/DEBUG", /*aWhole=*/true).empty()),
      fIsTest(!GetSwitchValue(aArguments, "/TEST", /*aWhole=*/true).empty()),
      fMessages(ReadMessages(aMessages)),
      fInfo(tZR_ApplicationInfo::Load(aVersionTable)),
      fLogger(std::make_unique<tZR_LogWriter>(aHostName, aHostDirectory + "LogFiles", 0, false)) {}

// The flag must reach the log writer here, because fLogger is destroyed right after this body.
tZR_Application::~tZR_Application() { fLogger->SetIsDLLFinalization(fIsDLLFinalization); }

void tZR_Application::Log(tZR_MessageType aEntryType, const std::string& aMessage) {
  if (aEntryType == tZR_MessageType::let_error) {
    // Held for the assignment only, so a caller of LastError does not wait for the log write.
    std::lock_guard lGuard(fLastErrorLock);
    fLastError = aMessage;
  }
  fLogger->Write(aEntryType, aMessage);
}

std::string tZR_Application::LastError() const {
  std::lock_guard lGuard(fLastErrorLock);
  return fLastError;
}

std::string tZR_Application::GetLogFileName() const { return fLogger->FileName(); }

std::string tZR_Application::GetLogDirectory() const { return fLogger->Directory(); }

void tZR_Application::ChangeLogDirectory(const std::string& aNewDir) {
  if (IsAbsolutePath(aNewDir))
    fLogger->SetDirectory(aNewDir);
  else
    fLogger->SetDirectory(JoinPath(fHostDirectory + "LogFiles", aNewDir));
}

void tZR_Application::ChangeLogFilename(const std::string& aNewFileName) { fLogger->SetFileName(aNewFileName); }

void tZR_Application::StartTimer() {
  const DateTime lNow = DateTime::Now();
  std::lock_guard lGuard(fTimersLock);
  fTimers[std::this_thread::get_id()].push_back(lNow);
}

int32_t tZR_Application::StopTimer() {
  DateTime lStart;
  {
    std::lock_guard lGuard(fTimersLock);
    const auto lFound = fTimers.find(std::this_thread::get_id());
    if (lFound == fTimers.end()) return 0;
    // back() needs a non-empty stack: StartTimer pushes as it creates one, and the erase below
    // removes a stack with its last timer. The erase also keeps ended threads that closed their
    // timers from leaving entries behind.
    lStart = lFound->second.back();
    lFound->second.pop_back();
    if (lFound->second.empty()) fTimers.erase(lFound);
  }
  return ElapsedSince(lStart);
}

int32_t tZR_Application::GetTimerValue() const {
  DateTime lStart;
  {
    std::lock_guard lGuard(fTimersLock);
    const auto lFound = fTimers.find(std::this_thread::get_id());
    if (lFound == fTimers.end()) return 0;
    lStart = lFound->second.back();
  }
  return ElapsedSince(lStart);
}

int32_t tZR_Application::GetTimerCount() const {
  std::lock_guard lGuard(fTimersLock);
  const auto lFound = fTimers.find(std::this_thread::get_id());
  return lFound == fTimers.end() ? 0 : static_cast<int32_t>(lFound->second.size());
}

std::string tZR_Application::GetMessage(const std::string& aMessageId, const std::vector<std::string>& aValues) const {
  std::string lText = aMessageId;
  // The two lookups build their keys in opposite order: for id "Full" first "en.Full", then
  // "Full.en".
  if (const auto lFound = fMessages.find(fLanguage + "." + aMessageId); lFound != fMessages.end())
    lText = lFound->second;
  else if (const auto lDefault = fMessages.find(aMessageId + "." + fDefaultLanguage); lDefault != fMessages.end())
    lText = lDefault->second;
  // The longer sequence must go first: replacing \n first would leave a written \r in front of
  // each break. Values are already filled in, so such sequences inside them become line breaks
  // too.
  return ReplaceAll(ReplaceAll(FillValues(lText, aValues), "\\r\\n", "\r\n"), "\\n", "\r\n");
}

tZR_Application& Application() {
  // Destroyed at unload or exit: the log then waits only briefly for its thread.
  struct ProcessApplication {
    tZR_Application fApplication{GetHostDirectory(), GetHostName(), GetHostArguments(), VersionResources()};
    // This body runs before fApplication is destroyed, so its destructor already sees the flag.
    ~ProcessApplication() { fApplication.SetIsDLLFinalization(true); }
  };
  static ProcessObject<ProcessApplication> lProcess;
  return lProcess->fApplication;
}

}  // namespace promoe
