#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "base/Currency.h"
#include "base/LogLineList.h"
#include "base/LogStamp.h"
#include "base/tZR_MessageType.h"

namespace promoe {

class tZR_LogWriter;

// While a batch lives, the lines its thread writes to its writer collect in it, in order, and reach the
// writer's queue together, every kBatchBytes and when the batch ends, instead of one queue entry and one
// allocation per line. Only the batch's end, or a queue at its mark, wakes the log thread. A batch fills
// the memory of one the log thread has written when there is one.
//
// A thread that writes many lines in a row (a transaction's trace) may also find its batch once
// (OpenFor) and write its lines straight into it (BeginLine, EndLine): no thread-local look-up and no
// copy of the line per line. A batch stamps its own lines, so the stamp's text is made once per
// millisecond of the batch without a thread-local look-up either.
//
// A batch must end before its writer does, on the thread that made it; it is used on that thread only.
class LogBatch {
 public:
  static constexpr size_t kBatchBytes = 64 * 1024;

  // aWriter may be null: no batch.
  explicit LogBatch(tZR_LogWriter* aWriter);
  ~LogBatch();
  LogBatch(const LogBatch&) = delete;
  LogBatch& operator=(const LogBatch&) = delete;

  // This thread's innermost open batch for aWriter, or null (also for a null aWriter).
  static LogBatch* OpenFor(const tZR_LogWriter* aWriter);

  // Opens a line: its stamp, the writer's GUID when shown and the separator of aEntryType. The caller
  // appends the message to the text answered and ends the line with EndLine before any other line.
  // Throws std::runtime_error "Log filename is empty" as tZR_LogWriter::Write does.
  std::string& BeginLine(tZR_MessageType aEntryType) { return Begin(aEntryType, nullptr); }
  // The same with a message that begins "[" + aTag + "] " (a trace line's document).
  std::string& BeginTaggedLine(tZR_MessageType aEntryType, std::string_view aTag) { return Begin(aEntryType, &aTag); }
  // Appends aValue to the open line, or leaves it for the log thread to write out, where it costs the
  // caller no decimal text (at most kMaxValues per line, and never for a writer that cuts messages).
  void AppendValue(Currency aValue) {
    if (fValueCount < kMaxValues && fDefersValues) {
      fValues[fValueCount++] = {static_cast<uint32_t>(fLines.Text().size() - fLineBegin), aValue};
      return;
    }
    aValue.AppendTo(fLines.Text());
  }
  // Cuts the message to the writer's MaxMessageLength, ends the line and hands the lines on once they
  // fill kBatchBytes.
  void EndLine();

 private:
  std::string& Begin(tZR_MessageType aEntryType, const std::string_view* aTag);
  // The head's stamp, GUID and separator, without a tag.
  void MakeFrame(tZR_MessageType aEntryType, bool aShowGuid);
  bool HeadHasTag(const std::string_view* aTag) const;
  void SetTag(const std::string_view* aTag);
  // Queues the lines so far and goes on in an empty buffer.
  void Hand();
  // An empty buffer for the lines to come.
  LogLineList Fresh() const;

  static constexpr size_t kMaxValues = 32;

  tZR_LogWriter* const fWriter;
  const bool fDefersValues;
  LogBatch* const fOuter;  // the batch this thread had open before
  LogLineList fLines;
  // What opens a line: the stamp, the GUID when shown, the separator and the tag, made again when one
  // of them changes (a transaction's lines mostly share all four).
  LogStamp fStamp;
  std::string fHead;
  size_t fFrameSize = 0;  // of fHead, before the tag
  bool fHeadTagged = false;
  tZR_MessageType fHeadType = tZR_MessageType::let_info;
  bool fHeadGuid = false;
  // The line open between BeginLine and EndLine.
  size_t fLineBegin = 0;
  size_t fMessageBegin = 0;
  LogLineList::DeferredCurrency fValues[kMaxValues];
  size_t fValueCount = 0;
};

}  // namespace promoe
