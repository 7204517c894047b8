#include "host/SystemStringBuffer.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace promoe {

namespace {

// The buffer is laid out as the system string will be (ZR_SysString.cpp): the byte length first, then
// the text, so that finishing it only writes the length and the NUL. realloc lets a large buffer grow
// and shrink by remapping its pages instead of copying them.
unsigned char* Block(char16_t* aBuffer) {
  return aBuffer ? reinterpret_cast<unsigned char*>(aBuffer) - sizeof(uint32_t) : nullptr;
}

char16_t* Text(void* aBlock) {
  return reinterpret_cast<char16_t*>(static_cast<unsigned char*>(aBlock) + sizeof(uint32_t));
}

}  // namespace

char16_t* ResizeSystemStringBuffer(char16_t* aBuffer, size_t aUnits) {
  void* lBlock = std::realloc(Block(aBuffer), sizeof(uint32_t) + (aUnits + 1) * sizeof(char16_t));
  return lBlock ? Text(lBlock) : nullptr;
}

char16_t* FinishSystemString(char16_t* aBuffer, size_t aLength, size_t aRoom) {
  // Room left over of up to a quarter of the text (what the sink makes up front from the thread's last
  // answer) stays with the string: giving it back costs a realloc that consolidates the heap.
  const size_t lRoomKept = aLength / 4 + 32 * 1024;
  char16_t* lText = aRoom - aLength > lRoomKept ? ResizeSystemStringBuffer(aBuffer, aLength) : aBuffer;
  if (!lText) lText = aBuffer;  // a shrink that fails leaves the larger block, which serves as well
  const auto lBytes = static_cast<uint32_t>(aLength * sizeof(char16_t));
  std::memcpy(Block(lText), &lBytes, sizeof lBytes);
  lText[aLength] = u'\0';
  return lText;
}

void FreeSystemStringBuffer(char16_t* aBuffer) { std::free(Block(aBuffer)); }

}  // namespace promoe
