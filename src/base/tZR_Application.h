#pragma once

#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <unordered_map>
#include <vector>

#include "base/DateTime.h"
#include "base/VersionResources.h"
#include "base/tZR_ApplicationInfo.h"
#include "base/tZR_MessageType.h"

namespace promoe {

class tZR_LogWriter;

// Process-wide services of the library: the application log (the fallback for components without a
// log writer of their own), the timers that measure nested operations, the version information and
// the host's command-line switches.
//
// Threads: every operation may be called from any thread. Timers are kept per thread, so each
// thread's StartTimer/StopTimer pairs and its depth count only what that thread started.
class tZR_Application {
 public:
  // The application log is aHostName + ".log" (not daily) in aHostDirectory + "LogFiles";
  // aHostDirectory ends with a separator. aArguments are the host's command-line arguments.
  // aMessages holds message lines "id:text" (the first line of an id wins).
  tZR_Application(const std::string& aHostDirectory, const std::string& aHostName,
                  const std::vector<std::string>& aArguments, const StringTable& aVersionTable,
                  std::string_view aMessages = {});
  // With IsDLLFinalization the log waits at most 500 ms for its queued lines.
  ~tZR_Application();
  tZR_Application(const tZR_Application&) = delete;
  tZR_Application& operator=(const tZR_Application&) = delete;

  // Writes aMessage to the application log; an error is also kept as LastError.
  void Log(tZR_MessageType aEntryType, const std::string& aMessage);
  std::string LastError() const;

  // Full path of the application log file.
  std::string GetLogFileName() const;
  std::string GetLogDirectory() const;
  // A relative aNewDir is taken under the host directory's "LogFiles".
  void ChangeLogDirectory(const std::string& aNewDir);
  void ChangeLogFilename(const std::string& aNewFileName);
  tZR_LogWriter& Logger() { return *fLogger; }

  // Opens a timer on the calling thread.
  void StartTimer();
  // Closes the calling thread's last timer and gives its milliseconds: milliseconds since midnight
  // now less those of its start, so a timer across midnight gives a negative value. 0 without an
  // open timer.
  int32_t StopTimer();
  // The same without closing the timer.
  int32_t GetTimerValue() const;
  // Open timers of the calling thread; the loader indents its lines by this less one.
  int32_t GetTimerCount() const;

  // The text stored under language + "." + aMessageId, else under aMessageId + "." + default
  // language, else aMessageId itself; each "%s" or "%d" takes the next of aValues in turn ("%%" is
  // "%"), and the two-character sequences \r\n and \n become line breaks.
  std::string GetMessage(const std::string& aMessageId, const std::vector<std::string>& aValues = {}) const;

  // Whether the host's command line carries /BATCH, /DEBUG or /TEST (any case, or with ":" or "="
  // and a value).
  bool IsBatch() const { return fIsBatch; }
  bool IsDebug() const { return fIsDebug; }
  bool IsTest() const { return fIsTest; }

  const tZR_ApplicationInfo& Info() const { return fInfo; }

  bool IsDLLFinalization() const { return fIsDLLFinalization; }
  void SetIsDLLFinalization(bool aValue) { fIsDLLFinalization = aValue; }

 private:
  using TimerStack = std::vector<DateTime>;

  // Constant after construction.
  const std::string fHostDirectory;
  const bool fIsBatch;
  const bool fIsDebug;
  const bool fIsTest;
  const std::string fDefaultLanguage = "en";
  const std::string fLanguage = "en";
  const std::unordered_map<std::string, std::string> fMessages;
  const tZR_ApplicationInfo fInfo;
  const std::unique_ptr<tZR_LogWriter> fLogger;  // locks itself

  mutable std::mutex fLastErrorLock;
  std::string fLastError;  // guarded by fLastErrorLock

  mutable std::mutex fTimersLock;
  std::unordered_map<std::thread::id, TimerStack> fTimers;  // guarded by fTimersLock; no empty stacks

  bool fIsDLLFinalization = false;  // owner's thread only
};

// The application object of this process, made on first use from the host executable's path and
// command line and this library's version table; destroyed at unload or exit as in DLL
// finalization. Objects destroyed at exit must not use it from their destructors.
tZR_Application& Application();

}  // namespace promoe
