#pragma once

#include <cstdint>
#include <ctime>
#include <string>
#include <string_view>

namespace promoe {

// "yyyy-mm-dd hh:mm:ss:zzz" of the local time now, the stamp that opens every log line. Lines come in
// bursts: the text is made again only when the millisecond changes, and the date and time of day only
// when the second does, which keeps the time-zone lock of the local time conversion out of the
// writer's path. One object per thread that stamps (it is not thread-safe).
class LogStamp {
 public:
  static constexpr size_t kLength = 23;

  // Reads the clock and appends the stamp of that instant.
  void AppendNow(std::string& aOut) {
    Advance();
    aOut.append(fText, kLength);
  }
  // Reads the clock: true when the stamp's text changed since the last reading.
  bool Advance();
  // The stamp of the last reading.
  std::string_view Text() const { return {fText, kLength}; }

 private:
  std::time_t fSecond = -1;
  int64_t fMillisecond = -1;
  char fText[kLength + 1] = {};
};

}  // namespace promoe
