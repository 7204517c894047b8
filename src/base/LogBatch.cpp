/*
 * Gathers one thread's log lines for one writer and pushes them to the log thread in blocks. A
 * thread's open batches form a stack through fOuter, with tOpenBatch at its top, so nested batches
 * must end in reverse order. Begin copies the kept head into fLines, the caller appends the
 * message, and EndLine closes the line and passes a full buffer on.
 */
#include "base/LogBatch.h"

#include <stdexcept>

#include "base/LogFile.h"
#include "base/TextUtils.h"
#include "base/tZR_LogThread.h"
#include "base/tZR_LogWriter.h"

namespace promoe {

namespace {

// The innermost batch open on this thread.
thread_local LogBatch* tOpenBatch = nullptr;

}  // namespace

LogBatch::LogBatch(tZR_LogWriter* aWriter)
    : fWriter(aWriter), fDefersValues(aWriter && aWriter->fMaxMessageLength <= 0), fOuter(tOpenBatch) {
  if (fWriter) fLines = Fresh();
  tOpenBatch = this;
}

LogBatch::~LogBatch() {
  tOpenBatch = fOuter;
  // Without a writer no line was ever ended, so Empty() also keeps a null fWriter from being read.
  if (fLines.Empty() || fWriter->fClosing.load() != 0) return;
  fWriter->fThread->Push(std::move(fLines));
}

LogBatch* LogBatch::OpenFor(const tZR_LogWriter* aWriter) {
  if (!aWriter) return nullptr;
  for (LogBatch* lBatch = tOpenBatch; lBatch; lBatch = lBatch->fOuter)
    if (lBatch->fWriter == aWriter) return lBatch;
  return nullptr;
}

std::string& LogBatch::Begin(tZR_MessageType aEntryType, const std::string_view* aTag) {
  if (!fWriter->fFile->HasFileName()) throw std::runtime_error("Log filename is empty");
  std::string& lLine = fLines.Text();
  // A line whose pieces threw before EndLine is dropped, not run into this one.
  if (const size_t lEnded = fLines.Empty() ? 0 : fLines.End(fLines.Count() - 1); lLine.size() != lEnded)
    lLine.resize(lEnded);
  fValueCount = 0;
  fLineBegin = lLine.size();
  const bool lShowGuid = fWriter->fShowInstanceGuid.load(std::memory_order_relaxed);
  // Advance stands first so that the short circuit cannot skip it. A new frame has no tag, so a
  // tagged line sets its tag again below.
  if (fStamp.Advance() || aEntryType != fHeadType || lShowGuid != fHeadGuid) MakeFrame(aEntryType, lShowGuid);
  if (!HeadHasTag(aTag)) SetTag(aTag);
  fMessageBegin = lLine.size() + fFrameSize;
  lLine += fHead;
  return lLine;
}

void LogBatch::MakeFrame(tZR_MessageType aEntryType, bool aShowGuid) {
  fHead = fStamp.Text();
  if (aShowGuid) {
    fHead += " - ";
    fHead += fWriter->fGuid;
  }
  fHead += aEntryType == tZR_MessageType::let_error ? " - ERROR - " : " - ";
  fFrameSize = fHead.size();
  fHeadTagged = false;
  fHeadType = aEntryType;
  fHeadGuid = aShowGuid;
}

bool LogBatch::HeadHasTag(const std::string_view* aTag) const {
  if (!aTag) return !fHeadTagged;
  // The 3 is for the brackets and the space: tag "AB" makes "[AB] ", 5 bytes. Comparing the size
  // first keeps substr in range.
  return fHeadTagged && fHead.size() == fFrameSize + aTag->size() + 3 &&
         std::string_view(fHead).substr(fFrameSize + 1, aTag->size()) == *aTag;
}

void LogBatch::SetTag(const std::string_view* aTag) {
  fHead.resize(fFrameSize);
  fHeadTagged = aTag != nullptr;
  if (!aTag) return;
  fHead += '[';
  fHead += *aTag;
  fHead += "] ";
}

void LogBatch::EndLine() {
  std::string& lLine = fLines.Text();
  // Deferred offsets could point past a cut message, so a batch made under a limit writes its
  // values as text at once.
  if (const int32_t lMax = fWriter->fMaxMessageLength; lMax > 0) {
    const std::string_view lMessage(lLine.data() + fMessageBegin, lLine.size() - fMessageBegin);
    lLine.resize(fMessageBegin + LeftUtf16(lMessage, static_cast<size_t>(lMax)).size());
  }
  if (fValueCount > 0)
    fLines.EndLineWithValues({fValues, fValueCount});
  else
    fLines.EndLine();
  fValueCount = 0;
  if (lLine.size() >= kBatchBytes) Hand();
}

void LogBatch::Hand() {
  if (fLines.Empty() || fWriter->fClosing.load() != 0) return;
  LogLineList lLines = Fresh();
  std::swap(lLines, fLines);
  fWriter->fThread->Push(std::move(lLines), /*aWake=*/false);
}

LogLineList LogBatch::Fresh() const {
  LogLineList lLines = fWriter->fThread->TakeSpare();
  // Room for 81920 bytes: a line that starts just below the 65536 mark can run about 16 KiB past
  // it without a reallocation.
  lLines.Text().reserve(kBatchBytes + kBatchBytes / 4);
  return lLines;
}

}  // namespace promoe
