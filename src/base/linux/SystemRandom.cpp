/*
 * Draws from a random_device kept per thread, so threads share no generator object.
 */
#include "base/SystemRandom.h"

#include <random>

namespace promoe {

uint32_t SystemRandom32() {
  thread_local std::random_device lDevice;
  return lDevice();
}

}  // namespace promoe
