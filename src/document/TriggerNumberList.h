#pragma once

#include <array>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

namespace promoe {

// The 1-based numbers of the triggers of one promotion that used a line, each listed once, in order
// of first use ("1,3" as text).
//
// A definition may have tens of thousands of triggers, and the analysis adds and looks up one
// number per trigger and line: listing a number, adding one, and adding again what was already
// added from the same list cost the same however many numbers are listed, so an evaluation stays
// linear in the triggers.
class TriggerNumberList {
 public:
  TriggerNumberList();
  TriggerNumberList(std::initializer_list<int32_t> aTriggerNrs);
  // A copy is a new list: what it is later given is its own.
  TriggerNumberList(const TriggerNumberList& aOther);
  TriggerNumberList& operator=(const TriggerNumberList& aOther);

  bool Lists(int32_t aTriggerNr) const;
  // Appends aTriggerNr unless it is listed.
  void Add(int32_t aTriggerNr);
  // Appends, in their order, the numbers of aOther that are not listed. Lists only grow, so what an
  // earlier call took from the same aOther is not looked at again.
  void AddAll(const TriggerNumberList& aOther);
  size_t Size() const { return fSize; }

  // The numbers joined by commas.
  std::string Text() const;
  // The first aMaxShown numbers joined by commas, followed by ",...(+n)" when n more are listed.
  std::string Text(size_t aMaxShown) const;
  // The same text appended to aOut.
  void AppendText(std::string& aOut, size_t aMaxShown) const;

  bool operator==(const TriggerNumberList& aOther) const;

 private:
  // A line's use is recorded for every promotion that takes it, and nearly all of them list one or two
  // triggers numbered below 64: those lists live in place, without an allocation.
  static constexpr size_t kInPlace = 4;
  static constexpr int32_t kMarkedInWord = 64;

  int32_t At(size_t aIndex) const { return aIndex < kInPlace ? fFirst[aIndex] : fMore[aIndex - kInPlace]; }

  std::array<int32_t, kInPlace> fFirst{};  // the first numbers, in order
  std::vector<int32_t> fMore;              // the numbers after them, in order
  size_t fSize = 0;
  uint64_t fListedBelow64 = 0;      // bit n for number n
  std::vector<bool> fListedFrom64;  // by number less 64
  // Identity of this list's content: a new one whenever it is replaced rather than appended to.
  uint64_t fId;
  // The list whose first fTakenCount numbers AddAll has already taken.
  uint64_t fTakenFromId = 0;
  size_t fTakenCount = 0;
};

}  // namespace promoe
