#include "host/SystemStringBuffer.h"

#include <cstdint>
#include <cstdlib>

#include "ZRIN_PROMOE_10.h"

namespace promoe {

// OleAut32 keeps the text of a reallocated string only when it copies it from another: the buffer is
// ordinary memory, copied once into the string when it is finished.

char16_t* ResizeSystemStringBuffer(char16_t* aBuffer, size_t aUnits) {
  return static_cast<char16_t*>(std::realloc(aBuffer, aUnits * sizeof(char16_t)));
}

char16_t* FinishSystemString(char16_t* aBuffer, size_t aLength, size_t) {
  char16_t* lString = ZR_SysAllocStringLen(aBuffer, static_cast<uint32_t>(aLength));
  std::free(aBuffer);
  return lString;
}

void FreeSystemStringBuffer(char16_t* aBuffer) { std::free(aBuffer); }

}  // namespace promoe
