#pragma once

#include <string>
#include <unordered_map>
#include <vector>

namespace promoe::sim {

// The records of one class grouped by the folded text of one member path, so that a filter
// "field(path) eq('text')" looks at a handful of records instead of the whole class. Records where the path gives
// no text (a number, a Boolean, null) are kept apart and are always candidates, since such values may still
// compare equal to a text ('1' and 1). Built once per class and path; immutable afterwards.
class EqualityIndex {
 public:
  EqualityIndex() = default;
  void Add(const std::string& aFoldedText, size_t aRecord) { fByText[aFoldedText].push_back(aRecord); }
  void AddOther(size_t aRecord) { fOthers.push_back(aRecord); }

  // Positions in the class of the records that may hold the text, ascending.
  std::vector<size_t> Candidates(const std::string& aFoldedText) const;

 private:
  std::unordered_map<std::string, std::vector<size_t>> fByText;
  std::vector<size_t> fOthers;
};

}  // namespace promoe::sim
