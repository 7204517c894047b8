#include "host/HostState.h"

#include "base/tProcessObject.h"
#include "host/kIN_PROMOE.h"

namespace promoe {

namespace {

// The objects whose destruction could wait on a thread of the library, or on a lock one held.
tProcessObject<tWriterFirstSharedMutex> gPromoELockObject;
tProcessObject<std::shared_ptr<kIN_PROMOE>> gPromoEObject;
tProcessObject<std::shared_mutex> gReloadLockObject;

}  // namespace

tWriterFirstSharedMutex& gPromoELock = *gPromoELockObject;
std::shared_ptr<kIN_PROMOE>& gPromoE = *gPromoEObject;

std::mutex gOpenLock;
DateTime LastMorbelinDownDateTime;

std::shared_mutex& gReloadLock = *gReloadLockObject;
DateTime ProgrammedReloadDateTime;

std::mutex gInstanceNameLock;
std::string gInstanceName;
std::string gQEBPort;

}  // namespace promoe
