#pragma once

#include <cstdint>

namespace promoe {

// The one entry for reloads: RELOAD, the reload programmed after a start from cache files and the
// push notifications. aRandomDelay is the upper limit, in seconds, of the random wait before the
// reload; aReloadAfterStart marks the reload programmed by OPEN. Returns at once; the outcome goes
// to the logs only. This version loads no catalogue from the platform, so the request is logged
// and refused.
void ReloadPE(int32_t aRandomDelay, bool aReloadAfterStart);

}  // namespace promoe
