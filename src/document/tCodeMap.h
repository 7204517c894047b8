#pragma once

#include <algorithm>
#include <initializer_list>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace promoe {

// Entries keyed by a promotion code, in the order of their codes (a std::map's order, which the trace
// texts print), held in one array. A line carries a handful of them, and an evaluation makes, copies
// and scans them for every candidate: a tree spent an allocation per entry and a pointer chase per
// step. Keys compare exactly. Adding an entry may move the others: a reference to an entry lasts until
// the next entry is added to the same map.
template <class T>
class tCodeMap {
 public:
  using key_type = std::string;
  using mapped_type = T;
  using value_type = std::pair<std::string, T>;
  using iterator = typename std::vector<value_type>::iterator;
  using const_iterator = typename std::vector<value_type>::const_iterator;

  tCodeMap() = default;
  // As a std::map is built from a list: the first entry of a code stays.
  tCodeMap(std::initializer_list<value_type> aEntries) {
    for (const value_type& lEntry : aEntries) try_emplace(lEntry.first, lEntry.second);
  }

  iterator begin() { return fEntries.begin(); }
  iterator end() { return fEntries.end(); }
  const_iterator begin() const { return fEntries.begin(); }
  const_iterator end() const { return fEntries.end(); }
  bool empty() const { return fEntries.empty(); }
  size_t size() const { return fEntries.size(); }
  void clear() { fEntries.clear(); }

  iterator find(std::string_view aCode) {
    const iterator lFound = LowerBound(aCode);
    return lFound != end() && lFound->first == aCode ? lFound : end();
  }
  const_iterator find(std::string_view aCode) const { return const_cast<tCodeMap&>(*this).find(aCode); }
  bool contains(std::string_view aCode) const { return find(aCode) != end(); }

  T& at(std::string_view aCode) {
    const iterator lFound = find(aCode);
    if (lFound == end()) throw std::out_of_range("tCodeMap::at: no entry for " + std::string(aCode));
    return lFound->second;
  }
  const T& at(std::string_view aCode) const { return const_cast<tCodeMap&>(*this).at(aCode); }
  T& operator[](std::string_view aCode) { return try_emplace(aCode).first->second; }

  // The entry of aCode, made from aArgs (as T{aArgs...}) when there is none; true when made.
  template <class... Args>
  std::pair<iterator, bool> try_emplace(std::string_view aCode, Args&&... aArgs) {
    const iterator lAt = LowerBound(aCode);
    if (lAt != end() && lAt->first == aCode) return {lAt, false};
    return {fEntries.emplace(lAt, std::string(aCode), T{std::forward<Args>(aArgs)...}), true};
  }

  bool operator==(const tCodeMap&) const = default;

 private:
  iterator LowerBound(std::string_view aCode) {
    return std::lower_bound(fEntries.begin(), fEntries.end(), aCode,
                            [](const value_type& aEntry, std::string_view aKey) { return aEntry.first < aKey; });
  }

  std::vector<value_type> fEntries;  // ascending by code
};

}  // namespace promoe
