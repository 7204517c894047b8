#pragma once

#include <cstdint>

namespace promoe {

// 32 bits from the system's cryptographic source (getrandom on Linux, BCrypt on Windows): seeds for
// the generators of GUIDs and random delays.
uint32_t SystemRandom32();

}  // namespace promoe
