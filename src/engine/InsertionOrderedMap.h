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

  // The value of aCode, added default-constructed at the end when new. A trigger meets a few codes, which
  // a scan finds without the hash's nodes; the hash is made once they are more.
  Value& operator[](const std::string& aCode) {
    if (fIndex.empty()) {
      for (Entry& lEntry : fEntries)
        if (lEntry.first == aCode) return lEntry.second;
      if (fEntries.size() < kScannedEntries) return fEntries.emplace_back(aCode, Value()).second;
      for (size_t lPosition = 0; lPosition < fEntries.size(); ++lPosition)
        fIndex.emplace(fEntries[lPosition].first, lPosition);
    }
    const auto [lIndex, lAdded] = fIndex.try_emplace(aCode, fEntries.size());
    if (lAdded) fEntries.emplace_back(aCode, Value());
    return fEntries[lIndex->second].second;
  }

  typename std::vector<Entry>::const_iterator begin() const { return fEntries.begin(); }
  typename std::vector<Entry>::const_iterator end() const { return fEntries.end(); }

 private:
  static constexpr size_t kScannedEntries = 8;

  std::vector<Entry> fEntries;
  std::unordered_map<std::string, size_t> fIndex;  // code -> position in fEntries
};

}  // namespace promoe
