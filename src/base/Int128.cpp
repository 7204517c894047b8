#include "base/Int128.h"

#include <algorithm>

namespace promoe {

namespace {

// High 64 bits of the 128-bit product of a and b, from four 32-bit partial products.
uint64_t MultiplyHigh(uint64_t a, uint64_t b) {
  const uint64_t lA0 = a & 0xFFFFFFFFu, lA1 = a >> 32, lB0 = b & 0xFFFFFFFFu, lB1 = b >> 32;
  const uint64_t lLowLow = lA0 * lB0;
  const uint64_t lMiddle1 = lA1 * lB0 + (lLowLow >> 32);
  const uint64_t lMiddle2 = lA0 * lB1 + (lMiddle1 & 0xFFFFFFFFu);
  return lA1 * lB1 + (lMiddle1 >> 32) + (lMiddle2 >> 32);
}

}  // namespace

Int128 operator+(Int128 a, Int128 b) {
  const uint64_t lLow = a.fLow + b.fLow;
  return Int128(a.fHigh + b.fHigh + (lLow < a.fLow ? 1 : 0), lLow);
}

Int128 operator-(Int128 a) { return Int128(~a.fHigh, ~a.fLow) + Int128(int64_t{1}); }

Int128 operator-(Int128 a, Int128 b) { return a + -b; }

Int128 operator*(Int128 a, Int128 b) {
  return Int128(MultiplyHigh(a.fLow, b.fLow) + a.fHigh * b.fLow + a.fLow * b.fHigh, a.fLow * b.fLow);
}

bool operator<(Int128 a, Int128 b) {
  if (a.fHigh != b.fHigh) return static_cast<int64_t>(a.fHigh) < static_cast<int64_t>(b.fHigh);
  return a.fLow < b.fLow;
}

void Int128::DivideMagnitudes(Int128 a, Int128 b, Int128& aQuotient, Int128& aRemainder) {
  const Int128 lDividend = a.Magnitude(), lDivisor = b.Magnitude();
  if (lDividend.fHigh == 0 && lDivisor.fHigh == 0) {
    aQuotient = Int128(uint64_t{0}, lDividend.fLow / lDivisor.fLow);
    aRemainder = Int128(uint64_t{0}, lDividend.fLow % lDivisor.fLow);
    return;
  }
  // Long division one bit at a time, over the bits of the dividend from its highest set bit down.
  Int128 lQuotient, lRemainder;
  for (int lBit = 127; lBit >= 0; --lBit) {
    lRemainder = Int128((lRemainder.fHigh << 1) | (lRemainder.fLow >> 63), lRemainder.fLow << 1);
    const uint64_t lDividendBit = lBit >= 64 ? (lDividend.fHigh >> (lBit - 64)) & 1 : (lDividend.fLow >> lBit) & 1;
    lRemainder.fLow |= lDividendBit;
    const bool lFits =
        lRemainder.fHigh != lDivisor.fHigh ? lRemainder.fHigh > lDivisor.fHigh : lRemainder.fLow >= lDivisor.fLow;
    if (lFits) {
      lRemainder = lRemainder - lDivisor;
      if (lBit >= 64)
        lQuotient.fHigh |= uint64_t{1} << (lBit - 64);
      else
        lQuotient.fLow |= uint64_t{1} << lBit;
    }
  }
  aQuotient = lQuotient;
  aRemainder = lRemainder;
}

Int128 operator/(Int128 a, Int128 b) {
  Int128 lQuotient, lRemainder;
  Int128::DivideMagnitudes(a, b, lQuotient, lRemainder);
  return a.IsNegative() != b.IsNegative() ? -lQuotient : lQuotient;
}

Int128 operator%(Int128 a, Int128 b) {
  Int128 lQuotient, lRemainder;
  Int128::DivideMagnitudes(a, b, lQuotient, lRemainder);
  return a.IsNegative() ? -lRemainder : lRemainder;
}

std::string Int128::ToString() const {
  // The magnitude is divided as unsigned bits, so the most negative value, whose magnitude has no
  // signed form, gives its digits too.
  Int128 lRest = Magnitude();
  std::string lDigits;
  do {
    Int128 lQuotient, lDigit;
    DivideMagnitudes(lRest, Int128(int64_t{10}), lQuotient, lDigit);
    lDigits += static_cast<char>('0' + lDigit.fLow);
    lRest = lQuotient;
  } while (lRest != Int128());
  if (IsNegative()) lDigits += '-';
  std::reverse(lDigits.begin(), lDigits.end());
  return lDigits;
}

}  // namespace promoe
