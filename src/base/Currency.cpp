/*
 * Turns numbers and decimal text into a signed 64-bit count of ten-thousandths, does checked
 * arithmetic on that count and writes it back as text. FromInt, FromFormula and the operators
 * throw when a result does not fit, while Parse reports bad text through an empty optional. Text
 * output runs from ToString through AppendTo to WriteTo, which alone lays out the characters.
 */
#include "base/Currency.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <stdexcept>

namespace promoe {

namespace {

// The amounts become double only for the message, so its digits can be less exact than the
// operands.
[[noreturn]] void ThrowOverflow(std::string_view aWhat, long double aLeft, long double aRight) {
  throw std::overflow_error("Currency overflow in " + std::string(aWhat) + " of " +
                            std::to_string(static_cast<double>(aLeft)) + " and " +
                            std::to_string(static_cast<double>(aRight)));
}

}  // namespace

Currency Currency::FromInt(int64_t aValue) {
  int64_t lUnits = 0;
  if (__builtin_mul_overflow(aValue, kScale, &lUnits)) ThrowOverflow("conversion", aValue, kScale);
  return Currency(lUnits);
}

Currency Currency::FromFormula(long double aValue) {
  // NaN must be caught here: it compares false with both bounds below and would reach the integer
  // cast, which is undefined for it.
  if (!std::isfinite(aValue)) throw std::domain_error("Currency formula gave a value that is not a number");
  // nearbyintl rounds in the default mode: to nearest, ties to even.
  const long double lScaled = std::nearbyintl(aValue * kScale);
  // The bounds lie a little inside the int64_t range of about 9.223e18, so the cast below is
  // defined.
  if (lScaled >= 9.2e18L || lScaled <= -9.2e18L) ThrowOverflow("formula", aValue, kScale);
  return Currency(static_cast<int64_t>(lScaled));
}

std::optional<Currency> Currency::Parse(std::string_view aText) {
  size_t i = 0;
  bool lNegative = false;
  if (i < aText.size() && (aText[i] == '-' || aText[i] == '+')) lNegative = aText[i++] == '-';
  int64_t lWhole = 0;
  size_t lDigits = 0;
  for (; i < aText.size() && aText[i] >= '0' && aText[i] <= '9'; ++i, ++lDigits) {
    if (__builtin_mul_overflow(lWhole, 10, &lWhole) || __builtin_add_overflow(lWhole, aText[i] - '0', &lWhole))
      return std::nullopt;
  }
  int64_t lFraction = 0;  // in 1/10000
  int lFractionDigits = 0;
  int lNextDigit = -1;  // fifth decimal, decides the rounding
  bool lStickyBeyond = false;
  if (i < aText.size() && aText[i] == '.') {
    ++i;
    for (; i < aText.size() && aText[i] >= '0' && aText[i] <= '9'; ++i, ++lDigits) {
      const int d = aText[i] - '0';
      if (lFractionDigits < 4) {
        lFraction = lFraction * 10 + d;
        ++lFractionDigits;
      } else if (lNextDigit < 0) {
        lNextDigit = d;
      } else if (d != 0) {
        lStickyBeyond = true;
      }
    }
  }
  // At least one digit is needed, on either side of the point: "5." and ".5" pass, "-", "." and "5
  // " do not.
  if (lDigits == 0 || i != aText.size()) return std::nullopt;
  for (; lFractionDigits < 4; ++lFractionDigits) lFraction *= 10;
  int64_t lUnits = 0;
  if (__builtin_mul_overflow(lWhole, kScale, &lUnits) || __builtin_add_overflow(lUnits, lFraction, &lUnits))
    return std::nullopt;
  // The sign is applied after rounding, so both signs round alike. "0.00005" is a tie on the even
  // count 0 and stays 0, "0.00015" goes from 1 to 2, and "0.000051" is past the tie and gives 1.
  if (lNextDigit > 5 || (lNextDigit == 5 && (lStickyBeyond || (lUnits & 1)))) ++lUnits;
  return Currency(lNegative ? -lUnits : lUnits);
}

std::string Currency::ToString() const {
  std::string lText;
  AppendTo(lText);
  return lText;
}

void Currency::AppendTo(std::string& aOut) const {
  char lText[kMaxTextLength];
  // WriteTo adds no terminating zero, so the length comes from the end pointer.
  aOut.append(lText, static_cast<size_t>(WriteTo(lText) - lText));
}

char* Currency::WriteTo(char* aOut) const {
  // Work on the unsigned magnitude so that the most negative value prints too.
  const uint64_t lMagnitude = fUnits < 0 ? 0 - static_cast<uint64_t>(fUnits) : static_cast<uint64_t>(fUnits);
  char* lEnd = aOut;
  if (fUnits < 0) *lEnd++ = '-';
  const uint64_t lWhole = lMagnitude / kScale;
  if (lWhole < 10)
    *lEnd++ = static_cast<char>('0' + lWhole);
  else
    lEnd = std::to_chars(lEnd, aOut + kMaxTextLength, lWhole).ptr;
  const auto lFraction = static_cast<uint32_t>(lMagnitude % kScale);
  if (lFraction == 0) return lEnd;
  // The four decimals by constant divisors, then the trailing zeros dropped (at least one digit stays).
  *lEnd++ = '.';
  lEnd[0] = static_cast<char>('0' + lFraction / 1000);
  lEnd[1] = static_cast<char>('0' + lFraction / 100 % 10);
  lEnd[2] = static_cast<char>('0' + lFraction / 10 % 10);
  lEnd[3] = static_cast<char>('0' + lFraction % 10);
  // lFraction is not zero here, so the loop below must meet a nonzero digit. 10050 units give the
  // decimals "0050", cut to "005" for "1.005".
  size_t lDigits = 4;
  while (lEnd[lDigits - 1] == '0') --lDigits;
  return lEnd + lDigits;
}

Currency Currency::operator+(Currency aOther) const {
  int64_t lUnits = 0;
  if (__builtin_add_overflow(fUnits, aOther.fUnits, &lUnits))
    ThrowOverflow("sum", AsLongDouble(), aOther.AsLongDouble());
  return Currency(lUnits);
}

Currency Currency::operator-(Currency aOther) const {
  int64_t lUnits = 0;
  if (__builtin_sub_overflow(fUnits, aOther.fUnits, &lUnits))
    ThrowOverflow("difference", AsLongDouble(), aOther.AsLongDouble());
  return Currency(lUnits);
}

Currency Currency::operator-() const {
  // The lowest int64_t has no positive counterpart, so negating it would overflow.
  if (fUnits == std::numeric_limits<int64_t>::min()) ThrowOverflow("negation", AsLongDouble(), 0);
  return Currency(-fUnits);
}

Currency RoundToCents(Currency aValue) {
  constexpr int64_t kStep = Currency::kScale / 100;
  const int64_t lUnits = aValue.Units();
  const int64_t lRest = lUnits % kStep;  // same sign as lUnits
  int64_t lRounded = lUnits - lRest;
  // With a step of 100 units, 1250 leaves a rest of 50 and goes from 1200 to 1300; -1250 meets the
  // next test instead and gives -1300.
  if (lRest >= kStep / 2) lRounded += kStep;
  if (lRest <= -kStep / 2) lRounded -= kStep;
  return Currency::FromUnits(lRounded);
}

}  // namespace promoe
