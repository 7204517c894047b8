/*
 * Folds and compares texts without regard to ASCII case, one byte at a time. SameText rests on
 * CompareFolded, which folds as it goes and so copies neither text; Fold returns a new string for
 * callers that need one.
 */
#include "CaseFold.h"

#include <algorithm>

namespace promoe::sim {

namespace {

char FoldChar(char aChar) { return aChar >= 'A' && aChar <= 'Z' ? static_cast<char>(aChar - 'A' + 'a') : aChar; }

bool IsBlank(char aChar) { return aChar == ' ' || aChar == '\t' || aChar == '\r' || aChar == '\n'; }

}  // namespace

std::string Fold(std::string_view aText) {
  std::string lResult(aText);
  std::transform(lResult.begin(), lResult.end(), lResult.begin(), FoldChar);
  return lResult;
}

bool SameText(std::string_view aLeft, std::string_view aRight) { return CompareFolded(aLeft, aRight) == 0; }

int CompareFolded(std::string_view aLeft, std::string_view aRight) {
  const size_t lCount = std::min(aLeft.size(), aRight.size());
  for (size_t i = 0; i < lCount; ++i) {
    // As unsigned bytes, non-ASCII characters sort after ASCII ones whether or not char is signed.
    const auto lLeft = static_cast<unsigned char>(FoldChar(aLeft[i]));
    const auto lRight = static_cast<unsigned char>(FoldChar(aRight[i]));
    if (lLeft != lRight) return lLeft < lRight ? -1 : 1;
  }
  // When the common part is equal the shorter text comes first: "ab" before "ABC".
  if (aLeft.size() == aRight.size()) return 0;
  return aLeft.size() < aRight.size() ? -1 : 1;
}

std::string_view Trim(std::string_view aText) {
  while (!aText.empty() && IsBlank(aText.front())) aText.remove_prefix(1);
  while (!aText.empty() && IsBlank(aText.back())) aText.remove_suffix(1);
  return aText;
}

}  // namespace promoe::sim
