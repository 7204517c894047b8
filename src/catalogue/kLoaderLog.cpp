/*
 * Errors are kept as the last error, logged and handed to the caller's handler, while information
 * messages, including the timings of finished steps, are only logged and handed on.
 */
#include "catalogue/kLoaderLog.h"

#include <algorithm>

#include "base/tZR_Application.h"
#include "base/tZR_LogWriter.h"

namespace promoe {

kLoaderLog::kLoaderLog(const tkMessageEvent& aOnError, const tkMessageEvent& aOnInfoMessage)
    : fOnError(aOnError), fOnInfoMessage(aOnInfoMessage) {}

std::string kLoaderLog::LastError() const {
  std::lock_guard lLock(fLastErrorLock);
  return fLastError;
}

void kLoaderLog::Write(tZR_MessageType aEntryType, const std::string& aText) {
  if (fLogger != nullptr)
    fLogger->Write(aEntryType, aText);
  else
    Application().Log(aEntryType, aText);
}

void kLoaderLog::ProcessError(const std::string& aText) {
  {
    // The inner block releases the lock before the log is written and the handler runs, so neither
    // holds up a thread reading the last error.
    std::lock_guard lLock(fLastErrorLock);
    fLastError = aText;
  }
  Write(tZR_MessageType::let_error, aText);
  if (fOnError) fOnError(tZR_MessageType::let_error, aText);
}

void kLoaderLog::ProcessInfoMessage(const std::string& aText) {
  Write(tZR_MessageType::let_info, aText);
  if (fOnInfoMessage) fOnInfoMessage(tZR_MessageType::let_info, aText);
}

std::string kLoaderLog::Indentation() {
  return std::string(static_cast<size_t>(std::max(Application().GetTimerCount() - 1, 0)), '.');
}

void kLoaderLog::LogElapsed(const std::string& aText) {
  // Taken before StopTimer, while the reported timer still counts: with three running, the text
  // gets two dots.
  const std::string lIndentation = Indentation();
  ProcessInfoMessage(lIndentation + aText + " " + std::to_string(Application().StopTimer()) + " ms");
}

kLoaderLog::TimerScope::TimerScope(kLoaderLog& aLog) : fLog(aLog) { Application().StartTimer(); }

kLoaderLog::TimerScope::~TimerScope() {
  // Covers a scope left without Close, by an early return or an exception.
  if (fOpen) Application().StopTimer();
}

void kLoaderLog::TimerScope::Close(const std::string& aText) {
  fOpen = false;
  fLog.LogElapsed(aText);
}

}  // namespace promoe
