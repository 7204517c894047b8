#pragma once

#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace promoe {

// Values keyed by code, visited in the order their codes first appeared: the analysis sums per product,
// coupon type or payment code in document order, so the trace and the choice among codes that satisfy a
// trigger follow the document.
template <class Value>
class InsertionOrderedMap {
 public:
  using Entry = std::pair<std::string, Value>;

  // The value of aCode, added default-constructed at the end when new.
  Value& operator[](const std::string& aCode) {
    const auto [lIndex, lAdded] = fIndex.try_emplace(aCode, fEntries.size());
    if (lAdded) fEntries.emplace_back(aCode, Value());
    return fEntries[lIndex->second].second;
  }

  typename std::vector<Entry>::const_iterator begin() const { return fEntries.begin(); }
  typename std::vector<Entry>::const_iterator end() const { return fEntries.end(); }

 private:
  std::vector<Entry> fEntries;
  std::unordered_map<std::string, size_t> fIndex;  // code -> position in fEntries
};

}  // namespace promoe
