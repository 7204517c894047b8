#include "host/SystemStringSink.h"

#include <algorithm>
#include <limits>
#include <new>
#include <stdexcept>

#include "base/TextUtils.h"
#include "host/SystemStringBuffer.h"

namespace promoe {

namespace {

// The most code units a system string holds: its length is a uint32 count of bytes.
constexpr size_t kMaxUnits = std::numeric_limits<uint32_t>::max() / sizeof(char16_t) - 1;
// The most room made up front: past it the buffer grows as the answer does, so that one huge answer
// does not make every later call of its thread ask for as much address space (scarce in a 32-bit host).
constexpr size_t kMaxUnitsUpFront = size_t{1} << 20;

// A selling thread's answers are of much the same length from one call to the next: room for the last
// one spares growing the buffer step by step.
thread_local size_t tLastAnswerUnits = 0;

}  // namespace

SystemStringSink::SystemStringSink() {
  if (tLastAnswerUnits > 0) Reserve(std::min(kMaxUnitsUpFront, tLastAnswerUnits + tLastAnswerUnits / 4));
}

SystemStringSink::~SystemStringSink() { FreeSystemStringBuffer(fUnits); }

void SystemStringSink::Reserve(size_t aUnits) {
  char16_t* lUnits = ResizeSystemStringBuffer(fUnits, aUnits);
  if (!lUnits) throw std::bad_alloc();
  fUnits = lUnits;
  fCapacity = aUnits;
}

void SystemStringSink::Write(std::string_view aText) {
  // A UTF-8 text never makes more UTF-16 code units than it has bytes.
  if (aText.size() > kMaxUnits - fLength) throw std::length_error("Answer too long for a system string");
  if (fLength + aText.size() > fCapacity)
    Reserve(std::min(kMaxUnits, std::max({fCapacity * 2, fLength + aText.size(), size_t{4096}})));
  fLength = static_cast<size_t>(Utf8ToUtf16(aText, fUnits + fLength) - fUnits);
}

char16_t* SystemStringSink::Take() {
  tLastAnswerUnits = fLength;
  if (fLength == 0) return nullptr;
  char16_t* lString = FinishSystemString(fUnits, fLength, fCapacity);
  fUnits = nullptr;
  fLength = 0;
  fCapacity = 0;
  return lString;
}

}  // namespace promoe
