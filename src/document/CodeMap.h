#pragma once

#include <algorithm>
#include <atomic>
#include <cstdint>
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
//
// Version() changes whenever the map may have changed, so that what is worked out from its entries can
// be kept until then: every access that can change an entry counts as a change, when it is made. A
// reference to an entry must therefore not be written through after the map was last read through a
// const access (as the cumulation rule reads it); take it again.
template <class T>
class CodeMap {
  // A map's versions are the numbers from its first one on: 2^32 changes before they reach the next map's.
  static uint64_t NewVersions() {
    static std::atomic<uint64_t> sNextMap{0};
    return sNextMap.fetch_add(1, std::memory_order_relaxed) << 32;
  }

 public:
  using key_type = std::string;
  using mapped_type = T;
  using value_type = std::pair<std::string, T>;
  using iterator = typename std::vector<value_type>::iterator;
  using const_iterator = typename std::vector<value_type>::const_iterator;

  CodeMap() = default;
  CodeMap(const CodeMap& aOther) : fEntries(aOther.fEntries) {}
  CodeMap(CodeMap&& aOther) noexcept : fEntries(std::move(aOther.fEntries)) { ++aOther.fVersion; }
  CodeMap& operator=(const CodeMap& aOther) {
    fEntries = aOther.fEntries;
    ++fVersion;
    return *this;
  }
  CodeMap& operator=(CodeMap&& aOther) noexcept {
    fEntries = std::move(aOther.fEntries);
    ++fVersion;
    ++aOther.fVersion;
    return *this;
  }
  // As a std::map is built from a list: the first entry of a code stays.
  CodeMap(std::initializer_list<value_type> aEntries) {
    for (const value_type& lEntry : aEntries) try_emplace(lEntry.first, lEntry.second);
  }

  iterator begin() { return Changed().begin(); }
  iterator end() { return Changed().end(); }
  const_iterator begin() const { return fEntries.begin(); }
  const_iterator end() const { return fEntries.end(); }
  bool empty() const { return fEntries.empty(); }
  size_t size() const { return fEntries.size(); }
  void clear() { Changed().clear(); }

  iterator find(std::string_view aCode) {
    Changed();
    return fEntries.begin() + (Find(aCode) - fEntries.cbegin());
  }
  const_iterator find(std::string_view aCode) const { return Find(aCode); }
  bool contains(std::string_view aCode) const { return find(aCode) != end(); }

  T& at(std::string_view aCode) {
    const iterator lFound = find(aCode);
    if (lFound == fEntries.end()) throw std::out_of_range("CodeMap::at: no entry for " + std::string(aCode));
    return lFound->second;
  }
  const T& at(std::string_view aCode) const {
    const const_iterator lFound = find(aCode);
    if (lFound == end()) throw std::out_of_range("CodeMap::at: no entry for " + std::string(aCode));
    return lFound->second;
  }
  T& operator[](std::string_view aCode) { return try_emplace(aCode).first->second; }

  // The entry of aCode, made from aArgs (as T{aArgs...}) when there is none; true when made.
  template <class... Args>
  std::pair<iterator, bool> try_emplace(std::string_view aCode, Args&&... aArgs) {
    Changed();
    const iterator lAt = LowerBound(aCode);
    if (lAt != fEntries.end() && lAt->first == aCode) return {lAt, false};
    // A line's first entry makes room for a few: one allocation instead of one per growth step.
    if (fEntries.capacity() == 0) {
      fEntries.reserve(kFirstCapacity);
      return {fEntries.emplace(fEntries.end(), std::string(aCode), T{std::forward<Args>(aArgs)...}), true};
    }
    return {fEntries.emplace(lAt, std::string(aCode), T{std::forward<Args>(aArgs)...}), true};
  }

  bool operator==(const CodeMap& aOther) const { return fEntries == aOther.fEntries; }

  uint64_t Version() const { return fVersion; }

 private:
  std::vector<value_type>& Changed() {
    ++fVersion;
    return fEntries;
  }
  const_iterator Find(std::string_view aCode) const {
    const auto lFound =
        std::lower_bound(fEntries.begin(), fEntries.end(), aCode,
                         [](const value_type& aEntry, std::string_view aKey) { return aEntry.first < aKey; });
    return lFound != fEntries.end() && lFound->first == aCode ? lFound : fEntries.end();
  }
  iterator LowerBound(std::string_view aCode) {
    return std::lower_bound(fEntries.begin(), fEntries.end(), aCode,
                            [](const value_type& aEntry, std::string_view aKey) { return aEntry.first < aKey; });
  }

  static constexpr size_t kFirstCapacity = 4;

  std::vector<value_type> fEntries;  // ascending by code
  // Unique to this map among all maps: what was worked out from a map freed since is never taken for this one's.
  uint64_t fVersion = NewVersions();
};

}  // namespace promoe
