#include "catalogue/CodeList.h"

#include <algorithm>

#include "base/TextUtils.h"

namespace promoe {

bool CodeListLess(std::string_view aLeft, std::string_view aRight) { return UpperCase(aLeft) < UpperCase(aRight); }

void SortCodeList(std::vector<std::string>& aCodes) {
  std::stable_sort(aCodes.begin(), aCodes.end(),
                   [](const std::string& aLeft, const std::string& aRight) { return CodeListLess(aLeft, aRight); });
}

bool CodeListContains(const std::vector<std::string>& aSortedCodes, std::string_view aCode) {
  const std::string lKey = UpperCase(aCode);
  const auto lFound = std::lower_bound(aSortedCodes.begin(), aSortedCodes.end(), lKey,
                                       [](const std::string& aItem, const std::string& aWanted) {
                                         return UpperCase(aItem) < aWanted;
                                       });
  return lFound != aSortedCodes.end() && UpperCase(*lFound) == lKey;
}

}  // namespace promoe
