#pragma once

#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace promoe {

// Exact money, quantity, percentage and points: a signed count of 1/10000.
// Sums and differences are exact (overflow throws). A formula is evaluated in
// long double through FromFormula and rounded once to the nearest 1/10000,
// ties to even; RoundToCents is the only other rounding.
class Currency {
 public:
  static constexpr int64_t kScale = 10000;

  constexpr Currency() = default;
  static constexpr Currency FromUnits(int64_t aUnits) { return Currency(aUnits); }
  static Currency FromInt(int64_t aValue);
  // The result of a formula, rounded to the nearest 1/10000 with ties to even.
  static Currency FromFormula(long double aValue);
  // Decimal text with "." ("12", "-0.5", "3.14159"); more than four decimals round ties to even.
  // Empty, malformed or out-of-range text gives nullopt.
  static std::optional<Currency> Parse(std::string_view aText);

  constexpr int64_t Units() const { return fUnits; }
  long double AsLongDouble() const { return static_cast<long double>(fUnits) / kScale; }
  double AsDouble() const { return static_cast<double>(AsLongDouble()); }
  // Whole part, truncated toward zero.
  constexpr int64_t Trunc() const { return fUnits / kScale; }
  constexpr bool IsZero() const { return fUnits == 0; }

  // Shortest decimal form with "." ("10", "0.5", "-3.3333").
  std::string ToString() const;
  // The same text appended to aOut.
  void AppendTo(std::string& aOut) const;
  // The longest text: a sign, 15 whole digits, a point and four decimals.
  static constexpr size_t kMaxTextLength = 21;
  // The same text written at aOut, which has room for kMaxTextLength characters; answers its end.
  char* WriteTo(char* aOut) const;

  Currency operator+(Currency aOther) const;
  Currency operator-(Currency aOther) const;
  Currency operator-() const;
  Currency& operator+=(Currency aOther) { return *this = *this + aOther; }
  Currency& operator-=(Currency aOther) { return *this = *this - aOther; }
  constexpr auto operator<=>(const Currency&) const = default;

 private:
  constexpr explicit Currency(int64_t aUnits) : fUnits(aUnits) {}
  int64_t fUnits = 0;
};

// Two decimals, halves away from zero: 0.125 -> 0.13, -0.125 -> -0.13, 0.1249 -> 0.12.
Currency RoundToCents(Currency aValue);

}  // namespace promoe
