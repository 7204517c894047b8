#pragma once

#include <cstddef>

namespace promoe {

// The room a system string is written into before its length is known, made by the system's own
// string functions where they allow it, so that the finished string needs no copy (src/host/linux,
// src/host/windows). A buffer is NULL or comes from ResizeSystemStringBuffer.

// aBuffer grown or shrunk to room for aUnits code units, its first units kept; NULL when memory fails,
// aBuffer then unchanged.
char16_t* ResizeSystemStringBuffer(char16_t* aBuffer, size_t aUnits);
// A system string of the first aLength units of aBuffer, which it consumes (also on failure, when the
// answer is NULL); aRoom is the buffer's room, aLength at most that and below 2^31.
char16_t* FinishSystemString(char16_t* aBuffer, size_t aLength, size_t aRoom);
void FreeSystemStringBuffer(char16_t* aBuffer);

}  // namespace promoe
