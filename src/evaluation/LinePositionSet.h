#pragma once

#include <array>
#include <cstdint>
#include <vector>

namespace promoe {

// Positions of a document's lines (EvaluationLines::SameIdPosition), the first 256 kept in place: an
// analysis marks the few lines its triggers enter, candidate after candidate, and most baskets have
// fewer lines than that, so marking them allocates nothing.
class LinePositionSet {
 public:
  bool Empty() const { return fCount == 0; }
  bool Contains(uint32_t aPosition) const {
    if (aPosition < kInPlace) return (fInPlace[aPosition / 64] >> (aPosition % 64)) & 1;
    return aPosition - kInPlace < fBeyond.size() && fBeyond[aPosition - kInPlace];
  }
  // Adds aPosition; false when it was there already.
  bool Insert(uint32_t aPosition) {
    if (Contains(aPosition)) return false;
    if (aPosition < kInPlace) {
      fInPlace[aPosition / 64] |= uint64_t{1} << (aPosition % 64);
    } else {
      if (aPosition - kInPlace >= fBeyond.size()) fBeyond.resize(aPosition - kInPlace + 1);
      fBeyond[aPosition - kInPlace] = true;
    }
    ++fCount;
    return true;
  }

 private:
  static constexpr uint32_t kInPlace = 256;

  std::array<uint64_t, kInPlace / 64> fInPlace{};
  std::vector<bool> fBeyond;
  uint32_t fCount = 0;
};

}  // namespace promoe
