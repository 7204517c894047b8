/*
 * Sends each loader message to a log and then to the owner's handler, and times operations through
 * TimerScope, whose Close reports the elapsed time as an information message.
 */
#include "catalogue/LoaderLog.h"

#include <algorithm>

#include "base/tZR_Application.h"
#include "base/tZR_LogWriter.h"

namespace promoe {

// Both handlers are kept by reference, so they must outlive this object.
LoaderLog::LoaderLog(const tkMessageEvent& aOnError, const tkMessageEvent& aOnInfoMessage)
    : fOnError(aOnError), fOnInfoMessage(aOnInfoMessage) {}

std::string LoaderLog::LastError() const {
  std::lock_guard lLock(fLastErrorLock);
  return fLastError;
}

void LoaderLog::Write(tZR_MessageType aEntryType, const std::string& aText) {
  if (fLogger != nullptr)
    fLogger->Write(aEntryType, aText);
  else
    Application().Log(aEntryType, aText);
}

void LoaderLog::ProcessError(const std::string& aText) {
  {
    // Released before the handler runs, so a handler may call LastError without deadlocking on
    // this mutex.
    std::lock_guard lLock(fLastErrorLock);
    fLastError = aText;
  }
  Write(tZR_MessageType::let_error, aText);
  if (fOnError) fOnError(tZR_MessageType::let_error, aText);
}

void LoaderLog::ProcessInfoMessage(const std::string& aText) {
  Write(tZR_MessageType::let_info, aText);
  if (fOnInfoMessage) fOnInfoMessage(tZR_MessageType::let_info, aText);
}

std::string LoaderLog::Indentation() {
  return std::string(static_cast<size_t>(std::max(Application().GetTimerCount() - 1, 0)), '.');
}

void LoaderLog::LogElapsed(const std::string& aText) {
  // Taken before StopTimer lowers the count: three open timers give two dots, not one.
  const std::string lIndentation = Indentation();
  ProcessInfoMessage(lIndentation + aText + " " + std::to_string(Application().StopTimer()) + " ms");
}

LoaderLog::TimerScope::TimerScope(LoaderLog& aLog) : fLog(aLog) { Application().StartTimer(); }

LoaderLog::TimerScope::~TimerScope() {
  if (fOpen) Application().StopTimer();
}

void LoaderLog::TimerScope::Close(const std::string& aText) {
  // Cleared first, so that if a handler throws after StopTimer, the destructor doesn't stop an
  // enclosing timer too.
  fOpen = false;
  fLog.LogElapsed(aText);
}

}  // namespace promoe
