#pragma once

#include <cstdint>

namespace promoe {

// Outcome of the last command-endpoint call or login of a platform client.
enum class tZR_MorbelinCallStatus : uint8_t {
  vcs_ok = 0,     // the call succeeded
  vcs_error = 1,  // the call failed or is still in progress (set at its start)
};

}  // namespace promoe
