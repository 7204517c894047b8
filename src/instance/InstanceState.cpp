#include "instance/InstanceState.h"

#include "base/ProcessObject.h"
#include "instance/kIN_PROMOE.h"

namespace promoe {

namespace {

// The instance is destroyed at exit or unload, and left to the system when the process terminates.
ProcessObject<std::shared_ptr<kIN_PROMOE>> gPromoEObject;

}  // namespace

// The locks with condition variables are never destroyed: at process termination their destruction
// could wait on a thread the system ended, and they hold nothing the system does not reclaim.
WriterFirstSharedMutex& gPromoELock = *new WriterFirstSharedMutex;
std::shared_ptr<kIN_PROMOE>& gPromoE = *gPromoEObject;

std::mutex gOpenLock;
DateTime LastMorbelinDownDateTime;

std::shared_mutex& gReloadLock = *new std::shared_mutex;
DateTime ProgrammedReloadDateTime;

std::mutex gInstanceNameLock;
std::string gInstanceName;
std::string gQEBPort;

}  // namespace promoe
