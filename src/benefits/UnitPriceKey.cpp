#include "benefits/UnitPriceKey.h"

#include "base/Int128.h"

namespace promoe {

std::string UnitPriceKey(Currency aNetAmount, Currency aQuantity) {
  constexpr size_t kWidth = 11;
  Int128 lThousandths = 0;
  if (!aQuantity.IsZero()) {
    // The price in 1/1000 is NetUnits * 1000 / QuantityUnits, rounded half away from zero exactly.
    Int128 lNumerator = Int128(aNetAmount.Units()) * 1000;
    Int128 lDenominator = aQuantity.Units();
    if (lDenominator < 0) {
      lNumerator = -lNumerator;
      lDenominator = -lDenominator;
    }
    const Int128 lMagnitude = (2 * (lNumerator < 0 ? -lNumerator : lNumerator) + lDenominator) / (2 * lDenominator);
    lThousandths = lNumerator < 0 ? -lMagnitude : lMagnitude;
  }
  std::string lDigits = lThousandths.ToString();
  if (lDigits.size() < kWidth) lDigits.insert(0, kWidth - lDigits.size(), '0');
  return lDigits.substr(lDigits.size() - kWidth);
}

}  // namespace promoe
