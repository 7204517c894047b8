#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace promoe {

// Finished log lines, each followed by CR LF, kept in one text: what a writer hands to its queue and
// its thread appends to the file. Lines travel in batches so that a line costs no allocation of its
// own and the file gets large writes; the queue and the counters still count lines.
class tZR_LogLines {
 public:
  // Opens a line: the caller appends its text to Text() and ends it with EndLine.
  std::string& Text() { return fText; }
  const std::string& Text() const { return fText; }
  void EndLine();
  // One whole line.
  void Add(std::string_view aLine);

  size_t Count() const { return fEnds.size(); }
  bool Empty() const { return fEnds.empty(); }
  // Offset of the first byte of line aIndex, and one past its CR LF.
  size_t Begin(size_t aIndex) const { return aIndex == 0 ? 0 : fEnds[aIndex - 1]; }
  size_t End(size_t aIndex) const { return fEnds[aIndex]; }
  void Clear();

 private:
  std::string fText;
  std::vector<size_t> fEnds;
};

}  // namespace promoe
