#pragma once

#include <memory>
#include <mutex>
#include <shared_mutex>
#include <string>

#include "base/DateTime.h"
#include "base/WriterFirstSharedMutex.h"

namespace promoe {

class kIN_PROMOE;

// Process-wide state behind the exports, created when the library is loaded.
//
// gPromoELock guards gPromoE and the instance behind it. The transaction calls and LOADEDDATA hold
// it shared for their whole work on the instance. OPEN and the reloads load a new instance beside
// the one serving and hold the lock exclusively only to swap it in, which waits for the
// transactions in flight to leave the old instance; only the first OPEN of the process, with no
// instance serving yet, holds it for its whole load. A waiting swap goes before the transactions
// that arrive after it. An instance replaced in gPromoE stays alive as long as background work
// still holds a reference to it, and is freed by the last holder.
//
// gOpenLock makes OPEN calls take turns and guards LastMorbelinDownDateTime. It is taken before
// gPromoELock, never after it.
//
// gReloadLock guards ProgrammedReloadDateTime; it is taken exclusively only and never while
// gPromoELock is held.
//
// gInstanceNameLock guards gInstanceName and gQEBPort, which the report threads read while OPEN may
// set them.

extern WriterFirstSharedMutex& gPromoELock;
extern std::shared_ptr<kIN_PROMOE>& gPromoE;  // none until the first OPEN

extern std::mutex gOpenLock;
extern DateTime LastMorbelinDownDateTime;  // moment of the last failed load; 0 when fine

extern std::shared_mutex& gReloadLock;
extern DateTime ProgrammedReloadDateTime;  // when the pending programmed reload is due; 0 when none

extern std::mutex gInstanceNameLock;
extern std::string gInstanceName;  // InstanceName of the last OPEN
extern std::string gQEBPort;       // QEBPort of the last OPEN

}  // namespace promoe
