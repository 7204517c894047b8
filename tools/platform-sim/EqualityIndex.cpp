/*
 * Answers a look-up with the records filed under the text merged with those that gave no text, or
 * with the latter alone for an unknown text.
 */
#include "EqualityIndex.h"

#include <algorithm>
#include <iterator>

namespace promoe::sim {

std::vector<size_t> EqualityIndex::Candidates(const std::string& aFoldedText) const {
  const auto lIt = fByText.find(aFoldedText);
  if (lIt == fByText.end()) return fOthers;
  std::vector<size_t> lResult;
  lResult.reserve(lIt->second.size() + fOthers.size());
  // The merge needs both lists ascending, so records must be added in rising position: {2, 7} and
  // {4} give {2, 4, 7}.
  std::merge(lIt->second.begin(), lIt->second.end(), fOthers.begin(), fOthers.end(), std::back_inserter(lResult));
  return lResult;
}

}  // namespace promoe::sim
