/*
 * Converts with localtime_r, which fills the caller's own structure instead of a shared buffer.
 */
#include "base/LocalTime.h"

namespace promoe {

std::tm LocalTimeOf(std::time_t aSeconds) {
  std::tm lLocal{};
  localtime_r(&aSeconds, &lLocal);
  return lLocal;
}

}  // namespace promoe
