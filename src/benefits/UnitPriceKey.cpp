#include "benefits/UnitPriceKey.h"

namespace promoe {

std::string UnitPriceKey(Currency aNetAmount, Currency aQuantity) {
  constexpr size_t kWidth = 11;
  __int128 lThousandths = 0;
  if (!aQuantity.IsZero()) {
    // The price in 1/1000 is NetUnits * 1000 / QuantityUnits, rounded half away from zero exactly.
    __int128 lNumerator = static_cast<__int128>(aNetAmount.Units()) * 1000;
    __int128 lDenominator = aQuantity.Units();
    if (lDenominator < 0) {
      lNumerator = -lNumerator;
      lDenominator = -lDenominator;
    }
    const __int128 lMagnitude = (2 * (lNumerator < 0 ? -lNumerator : lNumerator) + lDenominator) / (2 * lDenominator);
    lThousandths = lNumerator < 0 ? -lMagnitude : lMagnitude;
  }
  const bool lNegative = lThousandths < 0;
  unsigned __int128 lRest = lNegative ? -static_cast<unsigned __int128>(lThousandths) : lThousandths;
  std::string lDigits;
  do {
    lDigits.insert(lDigits.begin(), static_cast<char>('0' + static_cast<int>(lRest % 10)));
    lRest /= 10;
  } while (lRest != 0);
  if (lNegative) lDigits.insert(lDigits.begin(), '-');
  if (lDigits.size() < kWidth) lDigits.insert(0, kWidth - lDigits.size(), '0');
  return lDigits.substr(lDigits.size() - kWidth);
}

}  // namespace promoe
