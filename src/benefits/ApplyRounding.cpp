#include "benefits/ApplyRounding.h"

#include <cmath>

namespace promoe {

namespace {

// One grid candidate in units of M. Without intermediate values a candidate that is a bare whole
// unit (T - 1, T + 1) still has to be moved onto the grid by the step; T + step already lies on it.
struct Candidate {
  Currency fValue;
  bool fBareUnit = false;
};

}  // namespace

Currency ApplyRounding(tkRoundingType aRoundingType, bool aUseIntermediateValue, Currency aRoundingValue,
                       Currency aValue) {
  if (aRoundingValue <= Currency()) return aValue;

  // The decade unit M: the smallest power of ten not below the rounding value. The logarithm is
  // stored as Currency first, so 0.1 gives exactly -1 and not -0.99999...
  const Currency lLog = Currency::FromFormula(std::log10(aRoundingValue.AsLongDouble()));
  const bool lWholeLog = lLog.Units() % Currency::kScale == 0;
  const int64_t lExponent = lLog > Currency() && !lWholeLog ? lLog.Trunc() + 1 : lLog.Trunc();
  const Currency lUnit = Currency::FromFormula(std::pow(10.0L, static_cast<long double>(lExponent)));

  int64_t lStepCount = 1;
  if (aUseIntermediateValue) {
    const int64_t lWhole = Currency::FromFormula(lUnit.AsLongDouble() / aRoundingValue.AsLongDouble()).Trunc();
    if (lWhole > 1) lStepCount = lWhole;
  }
  // S[i]: the i-th grid point within one unit, in units of M.
  auto lStep = [&](int64_t i) {
    return Currency::FromFormula(static_cast<long double>(i) * aRoundingValue.AsLongDouble() / lUnit.AsLongDouble());
  };

  const Currency lQuotient = Currency::FromFormula(aValue.AsLongDouble() / lUnit.AsLongDouble());
  const Currency lWholeUnits = Currency::FromInt(lQuotient.Trunc());
  const Currency lFraction = lQuotient - lWholeUnits;
  const Currency lOne = Currency::FromInt(1);

  int64_t k = 1;
  for (int64_t i = 1; i <= lStepCount; ++i) {
    if (lStep(i) < lFraction) k = i;
  }
  const Currency lStepK = lStep(k);

  Candidate lUp, lDown, lNearest;
  if (lStepK > lFraction) {
    // The fraction lies below the first grid point.
    const Currency lFirst = lStep(1);
    lUp = {lWholeUnits + lFirst};
    lDown = aUseIntermediateValue ? Candidate{lWholeUnits} : Candidate{lWholeUnits - lOne, true};
    const Currency lHalfFirst = Currency::FromFormula(lFirst.AsLongDouble() / 2);
    lNearest = lFraction <= lHalfFirst ? lDown : lUp;
  } else {
    const bool lInside = k < lStepCount;
    const Currency lNext = lInside ? lStep(k + 1) : Currency();
    lUp = lInside ? Candidate{lWholeUnits + lNext} : Candidate{lWholeUnits + lOne, true};
    lDown = {lWholeUnits + lStepK};
    const Currency lMiddle = Currency::FromFormula((lNext - lStepK).AsLongDouble() / 2 + lStepK.AsLongDouble());
    lNearest = lInside && lFraction <= lMiddle ? lDown : lUp;
  }

  if (!aUseIntermediateValue) {
    // Only bare units move: when the rounding value is a power of ten the step is a whole unit,
    // and adding it to T + step as well would skip a grid point (1.23 ceil to 0.10 would give 1.40).
    for (Candidate* lCandidate : {&lUp, &lDown, &lNearest}) {
      if (lCandidate->fBareUnit) lCandidate->fValue += lStepK;
    }
  }

  const Candidate& lChosen = aRoundingType == tkRoundingType::RoundFloor  ? lDown
                             : aRoundingType == tkRoundingType::RoundCeil ? lUp
                                                                          : lNearest;
  return Currency::FromFormula(lChosen.fValue.AsLongDouble() * lUnit.AsLongDouble());
}

}  // namespace promoe
