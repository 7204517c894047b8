/*
 * Keeps a 23-character time stamp in one buffer and rewrites only the parts that the clock has
 * moved past.
 */
#include "base/LogStamp.h"

#include <chrono>

#include "base/LocalTime.h"

namespace promoe {

bool LogStamp::Advance() {
  const auto lNow = std::chrono::system_clock::now();
  const int64_t lMillisecond = std::chrono::duration_cast<std::chrono::milliseconds>(lNow.time_since_epoch()).count();
  if (lMillisecond == fMillisecond) return false;
  {
    const std::time_t lSecond = std::chrono::system_clock::to_time_t(lNow);
    if (lSecond != fSecond) {
      const std::tm lLocal = LocalTimeOf(lSecond);
      std::strftime(fText, sizeof fText, "%Y-%m-%d %H:%M:%S", &lLocal);
      // strftime ends its 19 characters with a null at index 19, which this colon replaces.
      fText[19] = ':';
      fSecond = lSecond;
    }
    // Adding 1000 keeps the result in 0..999 for times before 1970: -1 gives 999.
    const int lThousandths = static_cast<int>(((lMillisecond % 1000) + 1000) % 1000);
    fText[20] = static_cast<char>('0' + lThousandths / 100);
    fText[21] = static_cast<char>('0' + lThousandths / 10 % 10);
    fText[22] = static_cast<char>('0' + lThousandths % 10);
    fMillisecond = lMillisecond;
  }
  return true;
}

}  // namespace promoe
