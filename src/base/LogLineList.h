#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "base/Currency.h"

namespace promoe {

// Finished log lines, each followed by CR LF, kept in one text: what a writer hands to its queue and
// its thread appends to the file. Lines travel in batches so that a line costs no allocation of its
// own and the file gets large writes; the queue and the counters still count lines.
//
// A line may leave its Currency values for the log thread to write out (EndLineWithValues): the
// caller then stores each value's 8 bytes and where it stands in the line instead of its decimal text,
// and the line reads as it would have (AppendText) wherever it is written.
class LogLineList {
 public:
  // A Currency value of a line, at aOffset bytes from the line's first byte.
  struct DeferredCurrency {
    uint32_t fOffset;
    Currency fValue;
  };

  // Opens a line: the caller appends its text to Text() and ends it with EndLine.
  std::string& Text() { return fText; }
  const std::string& Text() const { return fText; }
  void EndLine();
  // Ends a line whose aValues, in ascending offsets within its text so far, are still to be written
  // out. The line's bytes then carry them after its CR LF.
  void EndLineWithValues(std::span<const DeferredCurrency> aValues);
  // One whole line.
  void Add(std::string_view aLine);

  size_t Count() const { return fEnds.size(); }
  bool Empty() const { return fEnds.empty(); }
  // Offset of the first byte of line aIndex, and one past its bytes.
  size_t Begin(size_t aIndex) const { return aIndex == 0 ? 0 : fEnds[aIndex - 1] & ~kHasValues; }
  size_t End(size_t aIndex) const { return fEnds[aIndex] & ~kHasValues; }
  // Whether a line among [aFirst, aLast) has values still to be written out.
  bool HasValues(size_t aFirst, size_t aLast) const;
  // Appends lines [aFirst, aLast) as they read in the file, with their values written out.
  void AppendText(std::string& aOut, size_t aFirst, size_t aLast) const;
  void Clear();

 private:
  static constexpr size_t kHasValues = ~(~size_t{0} >> 1);

  std::string fText;
  std::vector<size_t> fEnds;  // with kHasValues on the lines that carry values
  size_t fLinesWithValues = 0;
};

}  // namespace promoe
