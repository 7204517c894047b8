#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace promoe {

// Product-cluster code lists are sorted and searched without regard to case, so a basket line
// "abc" belongs to a cluster that lists "ABC".

// Order of a sorted code list: by the Unicode upper-case forms, code point by code point.
bool CodeListLess(std::string_view aLeft, std::string_view aRight);
// Sorts aCodes by CodeListLess.
void SortCodeList(std::vector<std::string>& aCodes);
// Binary search of a list sorted by SortCodeList; true when it holds aCode in any case.
bool CodeListContains(const std::vector<std::string>& aSortedCodes, std::string_view aCode);
// The form under which a code list holds a code: its Unicode upper-case mapping. Two codes are the
// same code of a list exactly when their keys are equal.
std::string CodeListKey(std::string_view aCode);

}  // namespace promoe
