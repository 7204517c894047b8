/*
 * Draws 32 bits from the random generator Windows prefers, and throws rather than return a value
 * when that fails.
 */
#include "base/SystemRandom.h"

#include <windows.h>

#include <bcrypt.h>

#include <stdexcept>

namespace promoe {

uint32_t SystemRandom32() {
  uint32_t lValue = 0;
  if (::BCryptGenRandom(nullptr, reinterpret_cast<PUCHAR>(&lValue), sizeof lValue, BCRYPT_USE_SYSTEM_PREFERRED_RNG) < 0)
    throw std::runtime_error("The system's random source failed");
  return lValue;
}

}  // namespace promoe
