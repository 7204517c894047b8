#pragma once

#include <mutex>
#include <string>

#include "base/tZR_MessageType.h"
#include "catalogue/LoaderEvents.h"

namespace promoe {

class tZR_LogWriter;

// The loader's messages: each goes to the instance's log writer (or to the application log without
// one), then to the owner's handler; the last error stays for LastError. Safe on concurrent threads:
// the writer and the handlers are set before the load and constant afterwards, the last error is guarded.
class LoaderLog {
 public:
  // The handlers are the owner's, read at each message.
  LoaderLog(const tkMessageEvent& aOnError, const tkMessageEvent& aOnInfoMessage);
  LoaderLog(const LoaderLog&) = delete;
  LoaderLog& operator=(const LoaderLog&) = delete;

  // Not owned.
  tZR_LogWriter* Logger() const { return fLogger; }
  void SetLogger(tZR_LogWriter* aValue) { fLogger = aValue; }

  // Text of the last error reported.
  std::string LastError() const;

  // Keeps aText as LastError, logs it as an error, then calls OnError.
  void ProcessError(const std::string& aText);
  // Logs aText as information, then calls OnInfoMessage.
  void ProcessInfoMessage(const std::string& aText);
  // Information: indentation + aText + " " + the milliseconds of the timer it closes + " ms".
  void LogElapsed(const std::string& aText);
  // "." per open timer of this thread, less one.
  static std::string Indentation();

  // An application timer for one operation. Close logs its elapsed time; a scope left by an
  // exception closes the timer without a line, so the thread's indentation stays right.
  class TimerScope {
   public:
    explicit TimerScope(LoaderLog& aLog);
    ~TimerScope();
    TimerScope(const TimerScope&) = delete;
    TimerScope& operator=(const TimerScope&) = delete;
    void Close(const std::string& aText);

   private:
    LoaderLog& fLog;
    bool fOpen = true;
  };

 private:
  void Write(tZR_MessageType aEntryType, const std::string& aText);

  const tkMessageEvent& fOnError;
  const tkMessageEvent& fOnInfoMessage;
  tZR_LogWriter* fLogger = nullptr;

  mutable std::mutex fLastErrorLock;
  std::string fLastError;  // guarded by fLastErrorLock
};

}  // namespace promoe
