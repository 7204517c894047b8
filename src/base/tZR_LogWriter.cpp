/*
 * Formats log messages on the calling thread and passes them to a background thread that appends
 * them to the file. Write puts a line into the open batch if there is one, and otherwise queues it
 * alone. The file object is shared with that thread, so name, directory and size calls go straight
 * to it without passing through the queue.
 */
#include "base/tZR_LogWriter.h"

#include <chrono>
#include <stdexcept>

#include "base/DateTime.h"
#include "base/Guid.h"
#include "base/LogFile.h"
#include "base/TextUtils.h"
#include "base/tZR_LogThread.h"

namespace promoe {

namespace {

// The day is read once, when the writer is built, so a daily writer that runs past midnight keeps
// its first name.
std::string BareFileName(const std::string& aFileName, bool aDaily) {
  if (!aDaily) return aFileName + ".log";
  return aFileName + "_" + FormatDateTime("yyyymmdd", DateTime::Now()) + ".log";
}

}  // namespace

tZR_LogWriter::tZR_LogWriter(const std::string& aFileName, const std::string& aDirectory, int32_t aMaxMessageLength,
                             bool aDaily)
    : tZR_LogWriter(aFileName, aDirectory, aMaxMessageLength, aDaily, LogThreadHooks{}) {}

tZR_LogWriter::tZR_LogWriter(const std::string& aFileName, const std::string& aDirectory, int32_t aMaxMessageLength,
                             bool aDaily, LogThreadHooks aHooks)
    : fGuid(NewGuidText()),
      fMaxMessageLength(aMaxMessageLength),
      fDaily(aDaily),
      fFile(std::make_shared<LogFile>(BareFileName(aFileName, aDaily))) {
  // Set before the thread starts, so that no line is written to another directory.
  fFile->SetDirectory(aDirectory);
  fThread = tZR_LogThread::Create(fFile, std::move(aHooks));
  fThread->Start();
}

tZR_LogWriter::~tZR_LogWriter() {
  // Raised before the thread stops, so that later Write calls return at once.
  fClosing.exchange(1);
  std::optional<std::chrono::milliseconds> lMaxWait;
  if (fIsDLLFinalization) lMaxWait = std::chrono::milliseconds(kFinalizationWaitMs);
  fThread->Stop(lMaxWait);
}

void tZR_LogWriter::Format(LogLineList& aLines, tZR_MessageType aEntryType, std::string_view aMessage) const {
  std::string& lLine = aLines.Text();
  AppendLogStamp(lLine);
  if (fShowInstanceGuid.load()) {
    lLine += " - ";
    lLine += fGuid;
  }
  lLine += aEntryType == tZR_MessageType::let_error ? " - ERROR - " : " - ";
  // Zero or a negative limit leaves the message whole; a limit of 5 turns "abcdefg" into "abcde".
  // The stamp and GUID do not count towards it.
  if (fMaxMessageLength > 0)
    lLine += LeftUtf16(aMessage, static_cast<size_t>(fMaxMessageLength));
  else
    lLine += aMessage;
  aLines.EndLine();
}

void tZR_LogWriter::Write(tZR_MessageType aEntryType, std::string_view aMessage) {
  // Tested before the file name, so a closing writer returns quietly instead of throwing.
  if (fClosing.load() != 0) return;
  if (!fFile->HasFileName()) throw std::runtime_error("Log filename is empty");
  if (LogBatch* lBatch = LogBatch::OpenFor(this)) {
    lBatch->BeginLine(aEntryType) += aMessage;
    lBatch->EndLine();
    return;
  }
  LogLineList lLines;
  Format(lLines, aEntryType, aMessage);
  // A refused line is not signalled to the caller; it shows only in DroppedTotal and the thread's
  // report.
  fThread->Push(std::move(lLines));
}

std::string tZR_LogWriter::Directory() const { return fFile->Directory(); }

void tZR_LogWriter::SetDirectory(const std::string& aValue) { fFile->SetDirectory(aValue); }

std::string tZR_LogWriter::FileName() const { return fFile->FileName(); }

void tZR_LogWriter::SetFileName(const std::string& aValue) { fFile->SetFileName(aValue); }

int32_t tZR_LogWriter::MaxLogFileSize() const { return fFile->MaxLogFileSize(); }

void tZR_LogWriter::SetMaxLogFileSize(int32_t aValue) { fFile->SetMaxLogFileSize(aValue); }

int64_t tZR_LogWriter::GetLogFileSize() const { return fFile->GetLogFileSize(); }

uint64_t tZR_LogWriter::Counter() const { return fFile->Counter(); }

// Kept by the thread, because refused lines never reach the file.
int64_t tZR_LogWriter::DroppedTotal() const { return fThread->DroppedTotal(); }

}  // namespace promoe
