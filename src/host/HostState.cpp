/*
 * Holds the single definitions of the locks and state the exports share, with gPromoE empty at
 * load.
 */
#include "host/HostState.h"

#include "host/kIN_PROMOE.h"

namespace promoe {

tWriterFirstSharedMutex gPromoELock;
std::shared_ptr<kIN_PROMOE> gPromoE;

std::mutex gOpenLock;
DateTime LastMorbelinDownDateTime;

std::shared_mutex gReloadLock;
DateTime ProgrammedReloadDateTime;

std::mutex gInstanceNameLock;
std::string gInstanceName;
std::string gQEBPort;

}  // namespace promoe
