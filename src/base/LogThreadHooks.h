#pragma once

#include <cstdint>
#include <functional>

namespace promoe {

// Seams of the log thread for tests; production writers leave them empty.
struct LogThreadHooks {
  // Millisecond tick count that gates the drop reports; empty means the monotonic clock.
  std::function<uint32_t()> fTickCount;
  // Runs on the log thread before each wait for lines; a test holds the thread still by blocking here.
  std::function<void()> fBeforePop;
  // Runs on the log thread once it has taken lines off the queue, before it writes them.
  std::function<void()> fBeforeWrite;
};

}  // namespace promoe
