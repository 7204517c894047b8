#include "catalogue/CodeList.h"

#include <algorithm>

#include "base/TextUtils.h"

namespace promoe {

namespace {

// <0, 0 or >0 as the upper-case forms of the two texts order. Codes are nearly always ASCII, so the
// common path compares byte by byte without building the upper-case forms; at the first non-ASCII
// byte the whole texts are compared through UpperCase, which gives the same order.
int CompareNoCase(std::string_view aLeft, std::string_view aRight) {
  const size_t lCommon = std::min(aLeft.size(), aRight.size());
  for (size_t i = 0; i < lCommon; ++i) {
    const auto l = static_cast<unsigned char>(aLeft[i]);
    const auto r = static_cast<unsigned char>(aRight[i]);
    if (l >= 0x80 || r >= 0x80) return UpperCase(aLeft).compare(UpperCase(aRight));
    const int lUpper = l >= 'a' && l <= 'z' ? l - 32 : l;
    const int rUpper = r >= 'a' && r <= 'z' ? r - 32 : r;
    if (lUpper != rUpper) return lUpper - rUpper;
  }
  // The longer text may still hold non-ASCII characters; any character upper-cases to at least one byte.
  return aLeft.size() == aRight.size() ? 0 : (aLeft.size() < aRight.size() ? -1 : 1);
}

}  // namespace

bool CodeListLess(std::string_view aLeft, std::string_view aRight) { return CompareNoCase(aLeft, aRight) < 0; }

void SortCodeList(std::vector<std::string>& aCodes) {
  std::stable_sort(aCodes.begin(), aCodes.end(),
                   [](const std::string& aLeft, const std::string& aRight) { return CodeListLess(aLeft, aRight); });
}

bool CodeListContains(const std::vector<std::string>& aSortedCodes, std::string_view aCode) {
  const auto lFound = std::lower_bound(
      aSortedCodes.begin(), aSortedCodes.end(), aCode,
      [](const std::string& aItem, std::string_view aWanted) { return CompareNoCase(aItem, aWanted) < 0; });
  return lFound != aSortedCodes.end() && CompareNoCase(*lFound, aCode) == 0;
}

std::string CodeListKey(std::string_view aCode) {
  std::string lKey(aCode);
  for (char& c : lKey) {
    if (static_cast<unsigned char>(c) >= 0x80) return UpperCase(aCode);
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
  }
  return lKey;
}

}  // namespace promoe
