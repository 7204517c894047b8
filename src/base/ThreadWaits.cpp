/*
 * Holds how the library is ending in one atomic value, from which the wait bound and the
 * termination test are both read.
 */
#include "base/ThreadWaits.h"

#include <atomic>

namespace promoe {

namespace {

std::atomic<tkLibraryEnd> gLibraryEnd{tkLibraryEnd::le_Running};

}  // namespace

void SetLibraryEnd(tkLibraryEnd aEnd) { gLibraryEnd.store(aEnd); }

std::optional<std::chrono::milliseconds> ThreadWaitBound() {
  switch (gLibraryEnd.load()) {
    case tkLibraryEnd::le_Unloading:
      return kUnloadWait;
    case tkLibraryEnd::le_ProcessExit:
      return std::chrono::milliseconds(0);
    case tkLibraryEnd::le_Running:
      break;
  }
  // An empty result means no time limit, unlike the zero above, which is a limit already reached.
  return std::nullopt;
}

bool ProcessTerminating() { return gLibraryEnd.load() == tkLibraryEnd::le_ProcessExit; }

}  // namespace promoe
