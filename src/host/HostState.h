#pragma once

#include <memory>
#include <shared_mutex>
#include <string>

#include "base/DateTime.h"

namespace promoe {

class kIN_PROMOE;

// Process-wide state behind the exports, created when the library is loaded.
//
// gPromoELock guards gPromoE, the instance behind it, LastMorbelinDownDateTime, gInstanceName and
// gQEBPort. The transaction calls and LOADEDDATA hold it shared for their whole work on the
// instance; OPEN holds it exclusively while it builds and installs a new instance, and so does the
// swap after a reload. An instance replaced in gPromoE stays alive as long as background work
// still holds a reference to it.
//
// gReloadLock guards ProgrammedReloadDateTime; it is taken exclusively only and never while
// gPromoELock is held.

extern std::shared_mutex gPromoELock;
extern std::shared_ptr<kIN_PROMOE> gPromoE;        // none until the first OPEN
extern DateTime LastMorbelinDownDateTime;          // moment of the last failed load; 0 when fine
extern std::string gInstanceName;                  // InstanceName of the last OPEN
extern std::string gQEBPort;                       // QEBPort of the last OPEN

extern std::shared_mutex gReloadLock;
extern DateTime ProgrammedReloadDateTime;          // when the pending programmed reload is due; 0 when none

}  // namespace promoe
