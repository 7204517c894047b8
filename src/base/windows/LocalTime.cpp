/*
 * Converts to local time in the caller's own struct, without a shared static buffer.
 */
#include "base/LocalTime.h"

namespace promoe {

std::tm LocalTimeOf(std::time_t aSeconds) {
  std::tm lLocal{};
  localtime_s(&lLocal, &aSeconds);
  return lLocal;
}

}  // namespace promoe
