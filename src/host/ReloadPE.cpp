/*
 * Turns a reload request into one info line in the application log, showing both arguments with
 * the flag as 1 or 0, and starts no work.
 */
#include "host/ReloadPE.h"

#include <string>

#include "base/tZR_Application.h"

namespace promoe {

void ReloadPE(int32_t aRandomDelay, bool aReloadAfterStart) {
  Application().Log(tZR_MessageType::let_info, "ReloadPE aRandomDelay [" + std::to_string(aRandomDelay) +
                                                   "] aReloadAfterStart [" + (aReloadAfterStart ? "1" : "0") +
                                                   "] => reload not available: no catalogue source in this version");
}

}  // namespace promoe
