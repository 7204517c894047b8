#pragma once

#include <cstdint>
#include <string>

#include "base/Currency.h"

namespace promoe {

// How the ratio of a distribution is held. Each calculator fixes one; the choice decides which line
// absorbs a rounding cent, so it is part of the result.
enum class tkRatioPrecision : uint8_t {
  Double,        // D / T as a double-precision float
  FourDecimals,  // D / T stored as Currency: four decimals, ties to even
};

// Spreads a total D over an ordered list of lines whose amounts sum to T, in proportion to their
// amounts, so that the shares add up to min(D, T) exactly: with the ratio r = min(D, T) / T, each line
// but the final one gets, in cents, r times the amount seen so far less what was already given; the
// final line gets what is left. Nothing is distributed when T is 0 (IsEmpty).
//
// Two guards keep every share between 0 and what is left. The ratio is taken from min(D, T), not D:
// with D above T a ratio above 1 would give the first lines more than their own amounts and leave the
// final line a negative share. And a ratio rounded up can make the earlier shares reach the total
// before the final line; a share is never more than what is left, so the final line then gets 0.
class ProgressiveDistribution {
 public:
  ProgressiveDistribution(Currency aTotalDiscount, Currency aTotalAmount, tkRatioPrecision aPrecision);

  bool IsEmpty() const { return fTotalAmount.IsZero(); }
  // The share of the next line of amount aAmount; the caller writes it only when it is above 0.
  Currency Next(Currency aAmount, bool aFinal);

  // The sum of the shares handed out so far.
  Currency Given() const { return fGiven; }
  // The ratio as used, for trace lines.
  std::string RatioText() const;

 private:
  Currency fTotalAmount;
  Currency fTarget;
  tkRatioPrecision fPrecision;
  long double fRatio = 0;  // exact image of the double or of the four-decimal value
  Currency fProgressiveAmount;
  Currency fGiven;
};

}  // namespace promoe
