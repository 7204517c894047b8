#include "benefits/UnitPriceKey.h"

#include <algorithm>
#include <charconv>
#include <string_view>

#include "base/Int128.h"

namespace promoe {

namespace {

constexpr size_t kWidth = 11;

// Below 2^52 units on both sides every step of the rounding fits 64 bits; above, 128-bit arithmetic.
constexpr int64_t kFastLimit = int64_t{1} << 52;

bool FitsFastPath(int64_t aUnits) { return aUnits > -kFastLimit && aUnits < kFastLimit; }

std::string LastDigitsPadded(std::string_view aDigits) {
  std::string lKey(kWidth, '0');
  const size_t lKept = std::min(aDigits.size(), kWidth);
  aDigits.remove_prefix(aDigits.size() - lKept);
  lKey.replace(kWidth - lKept, lKept, aDigits);
  return lKey;
}

// The price in 1/1000 is NetUnits * 1000 / QuantityUnits, rounded half away from zero exactly.
template <class Integer>
Integer Thousandths(Integer aNetUnits, Integer aQuantityUnits) {
  Integer lNumerator = aNetUnits * 1000;
  Integer lDenominator = aQuantityUnits;
  if (lDenominator < 0) {
    lNumerator = -lNumerator;
    lDenominator = -lDenominator;
  }
  const Integer lMagnitude = (2 * (lNumerator < 0 ? -lNumerator : lNumerator) + lDenominator) / (2 * lDenominator);
  return lNumerator < 0 ? -lMagnitude : lMagnitude;
}

}  // namespace

std::string UnitPriceKey(Currency aNetAmount, Currency aQuantity) {
  if (aQuantity.IsZero()) return std::string(kWidth, '0');
  const int64_t lNet = aNetAmount.Units();
  const int64_t lQuantity = aQuantity.Units();
  if (FitsFastPath(lNet) && FitsFastPath(lQuantity)) {
    char lDigits[24];
    const auto lEnd = std::to_chars(lDigits, lDigits + sizeof lDigits, Thousandths(lNet, lQuantity)).ptr;
    return LastDigitsPadded(std::string_view(lDigits, static_cast<size_t>(lEnd - lDigits)));
  }
  return LastDigitsPadded(Thousandths(Int128(lNet), Int128(lQuantity)).ToString());
}

uint64_t UnitPriceRank(std::string_view aKey) {
  // "-" sorts before the digits: base 11, "-" the smallest figure.
  uint64_t lRank = 0;
  for (const char lChar : aKey) lRank = lRank * 11 + (lChar == '-' ? 0 : static_cast<uint64_t>(lChar - '0') + 1);
  return lRank;
}

}  // namespace promoe
