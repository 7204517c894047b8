#include "base/Guid.h"

#include <array>
#include <cstdint>
#include <random>

#include "base/SystemRandom.h"

namespace promoe {

namespace {

// Every document line and every message gets one: they need to be unique, not secret, so a
// per-thread generator seeded once from the system's entropy serves, at a fraction of the cost of
// the cryptographic source on every call.
std::mt19937_64& Generator() {
  thread_local std::mt19937_64 lGenerator = [] {
    std::seed_seq lSeed{SystemRandom32(), SystemRandom32(), SystemRandom32(), SystemRandom32(),
                        SystemRandom32(), SystemRandom32(), SystemRandom32(), SystemRandom32()};
    return std::mt19937_64(lSeed);
  }();
  return lGenerator;
}

}  // namespace

std::string NewGuidText() {
  std::mt19937_64& lGenerator = Generator();
  const std::array<uint64_t, 2> lHalves{lGenerator(), lGenerator()};
  std::array<uint8_t, 16> b{};
  for (size_t lHalf = 0; lHalf < 2; ++lHalf)
    for (size_t lByte = 0; lByte < 8; ++lByte)
      b[lHalf * 8 + lByte] = static_cast<uint8_t>(lHalves[lHalf] >> (56 - 8 * lByte));
  b[6] = static_cast<uint8_t>((b[6] & 0x0F) | 0x40);  // version 4: random
  b[8] = static_cast<uint8_t>((b[8] & 0x3F) | 0x80);  // variant 1
  static constexpr char kHex[] = "0123456789ABCDEF";
  // Every document line takes one, so the text is laid out in place and copied into the string once.
  std::array<char, 38> lText{};
  size_t lOut = 0;
  lText[lOut++] = '{';
  for (size_t lIndex = 0; lIndex < b.size(); ++lIndex) {
    if (lIndex == 4 || lIndex == 6 || lIndex == 8 || lIndex == 10) lText[lOut++] = '-';
    lText[lOut++] = kHex[b[lIndex] >> 4];
    lText[lOut++] = kHex[b[lIndex] & 0x0F];
  }
  lText[lOut++] = '}';
  return std::string(lText.data(), lOut);
}

}  // namespace promoe
