#pragma once

#include <cstdint>
#include <string>

namespace promoe {

// A signed 128-bit integer in two's complement, for the exact products of two Currency unit counts
// (up to 126 bits) that a few benefit formulas divide and round. The compilers of 32-bit targets have
// no built-in 128-bit type; this one answers the same on every target. Arithmetic wraps like the
// unsigned type; division truncates toward zero and its remainder takes the dividend's sign, as for
// the built-in integers. Dividing by zero is the caller's error.
class Int128 {
 public:
  constexpr Int128() = default;
  constexpr Int128(int64_t aValue)  // NOLINT: converts like a built-in integer
      : fHigh(aValue < 0 ? ~uint64_t{0} : 0), fLow(static_cast<uint64_t>(aValue)) {}

  // The low 64 bits as a signed value: exact when the value fits.
  explicit constexpr operator int64_t() const { return static_cast<int64_t>(fLow); }
  constexpr bool IsNegative() const { return (fHigh >> 63) != 0; }
  // Decimal digits, with a leading "-" when negative.
  std::string ToString() const;

  friend Int128 operator+(Int128 a, Int128 b);
  friend Int128 operator-(Int128 a, Int128 b);
  friend Int128 operator-(Int128 a);
  friend Int128 operator*(Int128 a, Int128 b);
  friend Int128 operator/(Int128 a, Int128 b);
  friend Int128 operator%(Int128 a, Int128 b);
  Int128& operator+=(Int128 b) { return *this = *this + b; }
  Int128& operator-=(Int128 b) { return *this = *this - b; }

  friend constexpr bool operator==(Int128 a, Int128 b) = default;
  friend bool operator<(Int128 a, Int128 b);
  friend bool operator>(Int128 a, Int128 b) { return b < a; }
  friend bool operator<=(Int128 a, Int128 b) { return !(b < a); }
  friend bool operator>=(Int128 a, Int128 b) { return !(a < b); }

 private:
  constexpr Int128(uint64_t aHigh, uint64_t aLow) : fHigh(aHigh), fLow(aLow) {}
  // Quotient and remainder of the magnitudes of a and b.
  static void DivideMagnitudes(Int128 a, Int128 b, Int128& aQuotient, Int128& aRemainder);
  Int128 Magnitude() const { return IsNegative() ? -*this : *this; }

  uint64_t fHigh = 0;
  uint64_t fLow = 0;
};

}  // namespace promoe
