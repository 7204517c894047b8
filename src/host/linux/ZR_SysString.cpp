/*
 * Allocates, measures and frees UTF-16 strings whose pointer skips a four-byte length prefix, so
 * only pointers from this allocator may be measured or freed here.
 */
#include <cstdlib>
#include <cstring>

#include "ZRIN_PROMOE_10.h"

// Layout of a system string: [uint32 byte length][code units...][NUL code unit].
extern "C" char16_t* ZR_SysAllocStringLen(const char16_t* s, uint32_t len) {
  // Keeps the byte count plus prefix and terminator within uint32_t: the largest len accepted is
  // (4294967295 - 4 - 2) / 2 = 2147483644.
  if (len > (UINT32_MAX - sizeof(uint32_t) - sizeof(char16_t)) / sizeof(char16_t)) return nullptr;
  const uint32_t lBytes = len * sizeof(char16_t);
  auto* lBlock = static_cast<unsigned char*>(std::malloc(sizeof(uint32_t) + lBytes + sizeof(char16_t)));
  if (!lBlock) return nullptr;
  std::memcpy(lBlock, &lBytes, sizeof(uint32_t));
  auto* lText = reinterpret_cast<char16_t*>(lBlock + sizeof(uint32_t));
  if (s)
    std::memcpy(lText, s, lBytes);
  else
    std::memset(lText, 0, lBytes);
  lText[len] = u'\0';
  return lText;
}

extern "C" uint32_t ZR_SysStringLen(const char16_t* s) {
  if (!s) return 0;
  uint32_t lBytes = 0;
  // Reads the stored length, so NULs inside the text count too.
  std::memcpy(&lBytes, reinterpret_cast<const unsigned char*>(s) - sizeof(uint32_t), sizeof(uint32_t));
  return lBytes / sizeof(char16_t);
}

extern "C" void ZR_SysFreeString(char16_t* s) {
  if (s) std::free(reinterpret_cast<unsigned char*>(s) - sizeof(uint32_t));
}
