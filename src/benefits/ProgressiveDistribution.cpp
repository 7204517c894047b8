/*
 * Turns one discount total into line shares by working on running sums, so the next share corrects
 * an earlier rounding error. The constructor fixes the ratio; Next must then be called in line
 * order, with aFinal on the last line.
 */
#include "benefits/ProgressiveDistribution.h"

#include <algorithm>
#include <cstdio>

namespace promoe {

ProgressiveDistribution::ProgressiveDistribution(Currency aTotalDiscount, Currency aTotalAmount,
                                                 tkRatioPrecision aPrecision)
    : fTotalAmount(aTotalAmount), fTarget(std::min(aTotalDiscount, aTotalAmount)), fPrecision(aPrecision) {
  // Leaves the ratio at 0 instead of dividing by zero.
  if (IsEmpty()) return;
  const long double lRatio = fTarget.AsLongDouble() / aTotalAmount.AsLongDouble();
  // D 100 and T 300 over three equal lines: the double ratio gives 33.33, 33.34, 33.33, while
  // 0.3333 gives 33.33, 33.33, 33.34.
  if (aPrecision == tkRatioPrecision::Double)
    fRatio = static_cast<double>(lRatio);
  else
    fRatio = Currency::FromFormula(lRatio).AsLongDouble();
}

Currency ProgressiveDistribution::Next(Currency aAmount, bool aFinal) {
  Currency lShare;
  if (aFinal) {
    lShare = fTarget - fGiven;
  } else {
    fProgressiveAmount += aAmount;
    lShare = RoundToCents(Currency::FromFormula(fProgressiveAmount.AsLongDouble() * fRatio - fGiven.AsLongDouble()));
    lShare = std::min(lShare, fTarget - fGiven);
  }
  fGiven += lShare;
  return lShare;
}

std::string ProgressiveDistribution::RatioText() const {
  if (fPrecision == tkRatioPrecision::FourDecimals) return Currency::FromFormula(fRatio).ToString();
  char lText[40];
  std::snprintf(lText, sizeof lText, "%.15g", static_cast<double>(fRatio));
  return lText;
}

}  // namespace promoe
