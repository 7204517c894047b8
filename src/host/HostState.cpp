#include "host/HostState.h"

#include "host/kIN_PROMOE.h"

namespace promoe {

std::shared_mutex gPromoELock;
std::shared_ptr<kIN_PROMOE> gPromoE;
DateTime LastMorbelinDownDateTime;
std::string gInstanceName;
std::string gQEBPort;

std::shared_mutex gReloadLock;
DateTime ProgrammedReloadDateTime;

}  // namespace promoe
