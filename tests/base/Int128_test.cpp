/*
 * Checks the 128-bit integer type that holds products of two 64-bit counts. Where the compiler has
 * __int128, each case of the table runs through both types and their decimal texts must agree. The
 * fixed values in the last test need no built-in type, so they also cover targets without one.
 */
#include "base/Int128.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>

namespace promoe {
namespace {

constexpr int64_t kMax = std::numeric_limits<int64_t>::max();
constexpr int64_t kMin = std::numeric_limits<int64_t>::min();

// Operands as the benefit formulas build them: products of two 64-bit unit counts.
struct Case {
  int64_t fA, fB, fC, fD;  // (fA * fB) op (fC * fD)
};
// The limits of int64_t and mixed signs are here because carries and sign handling go wrong there
// first.
const Case kCases[] = {
    {7, 3, 2, 1},
    {-7, 3, 2, 1},
    {7, -3, -2, 1},
    {999900, 35000, 1000, 10000},
    {kMax, kMax, kMax, 1},
    {kMin, kMax, 3, 7},
    {kMin, 1, kMin, 1},
    {kMax, 2, -5, 1},
    {123456789012, 987654321, 1000, 33},
    {-1, 1, 1, 1},
    {0, 5, -1, 7},
    {kMax, kMin, kMin, -1},
};

#ifdef __SIZEOF_INT128__
// The built-in type of 64-bit targets is the reference.
std::string Text(__int128 aValue) {
  const bool lNegative = aValue < 0;
  // Negated as unsigned, since the lowest __int128 has no positive counterpart.
  unsigned __int128 lRest = lNegative ? -static_cast<unsigned __int128>(aValue) : aValue;
  std::string lDigits;
  // Runs at least once, so zero gives "0" and not an empty text.
  do {
    lDigits.insert(lDigits.begin(), static_cast<char>('0' + static_cast<int>(lRest % 10)));
    lRest /= 10;
  } while (lRest != 0);
  return lNegative ? "-" + lDigits : lDigits;
}

TEST(Int128Test, AgreesWithTheBuiltInType) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(std::to_string(c.fA) + "*" + std::to_string(c.fB) + " op " + std::to_string(c.fC) + "*" +
                 std::to_string(c.fD));
    // One factor is widened before multiplying; a plain 64-bit product would overflow.
    const Int128 a = Int128(c.fA) * c.fB, b = Int128(c.fC) * c.fD;
    const __int128 ra = static_cast<__int128>(c.fA) * c.fB, rb = static_cast<__int128>(c.fC) * c.fD;
    EXPECT_EQ(a.ToString(), Text(ra));
    EXPECT_EQ((a + b).ToString(), Text(ra + rb));
    EXPECT_EQ((a - b).ToString(), Text(ra - rb));
    EXPECT_EQ((-a).ToString(), Text(-ra));
    EXPECT_EQ(a < b, ra < rb);
    EXPECT_EQ(a == b, ra == rb);
    // Division by zero is undefined for the built-in type.
    if (rb != 0) {
      EXPECT_EQ((a / b).ToString(), Text(ra / rb));
      EXPECT_EQ((a % b).ToString(), Text(ra % rb));
    }
  }
}
#endif

// Hand-worked values, checked on every target, 32-bit ones included.
TEST(Int128Test, KnownValues) {
  EXPECT_EQ((Int128(kMax) * kMax).ToString(), "85070591730234615847396907784232501249");
  // 2^126 x 2 is one past the highest value and wraps to the lowest, -2^127.
  EXPECT_EQ((Int128(kMin) * kMin * 2).ToString(), "-170141183460469231731687303715884105728");
  EXPECT_EQ((Int128(kMax) * kMax / kMax).ToString(), "9223372036854775807");
  // Division cuts toward zero and the remainder keeps the dividend's sign: -3 x 2 - 1 = -7.
  EXPECT_EQ((Int128(-7) / 2).ToString(), "-3");
  EXPECT_EQ((Int128(-7) % 2).ToString(), "-1");
  EXPECT_EQ(static_cast<int64_t>(Int128(kMin) * kMin / kMin), kMin);
}

}  // namespace
}  // namespace promoe
