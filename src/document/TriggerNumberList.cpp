/*
 * Keeps the listed numbers twice: in order of arrival, four in place and the rest in a vector, and
 * as marks by number, so that Lists needs no search. Add keeps both in step. The list ids let
 * AddAll resume where it last stopped.
 */
#include "document/TriggerNumberList.h"

#include <algorithm>
#include <atomic>

#include "base/TraceText.h"

namespace promoe {

namespace {

// Starts at 1 so that the initial 0 in fTakenFromId matches no list. Relaxed order is enough, as
// the ids only have to differ.
uint64_t NewListId() {
  static std::atomic<uint64_t> sNext{1};
  return sNext.fetch_add(1, std::memory_order_relaxed);
}

}  // namespace

TriggerNumberList::TriggerNumberList() : fId(NewListId()) {}

TriggerNumberList::TriggerNumberList(std::initializer_list<int32_t> aTriggerNrs) : TriggerNumberList() {
  for (const int32_t lTriggerNr : aTriggerNrs) Add(lTriggerNr);
}

// Takes a new id because copy and source may grow apart: with a shared id, AddAll could skip
// numbers that only one of them lists.
TriggerNumberList::TriggerNumberList(const TriggerNumberList& aOther)
    : fFirst(aOther.fFirst),
      fMore(aOther.fMore),
      fSize(aOther.fSize),
      fListedBelow64(aOther.fListedBelow64),
      fListedFrom64(aOther.fListedFrom64),
      fId(NewListId()) {}

TriggerNumberList& TriggerNumberList::operator=(const TriggerNumberList& aOther) {
  if (this == &aOther) return *this;
  fFirst = aOther.fFirst;
  fMore = aOther.fMore;
  fSize = aOther.fSize;
  fListedBelow64 = aOther.fListedBelow64;
  fListedFrom64 = aOther.fListedFrom64;
  fId = NewListId();
  // The numbers taken earlier went with the old content, so the next AddAll must read from the
  // start.
  fTakenFromId = 0;
  fTakenCount = 0;
  return *this;
}

bool TriggerNumberList::Lists(int32_t aTriggerNr) const {
  if (aTriggerNr < 0) return false;
  if (aTriggerNr < kMarkedInWord) return (fListedBelow64 >> aTriggerNr) & 1;
  const size_t lBit = static_cast<size_t>(aTriggerNr - kMarkedInWord);
  return lBit < fListedFrom64.size() && fListedFrom64[lBit];
}

// Negative numbers are ignored. 70 sets mark 6, growing fListedFrom64 to 7 if it is shorter.
void TriggerNumberList::Add(int32_t aTriggerNr) {
  if (aTriggerNr < 0 || Lists(aTriggerNr)) return;
  if (aTriggerNr < kMarkedInWord) {
    fListedBelow64 |= uint64_t{1} << aTriggerNr;
  } else {
    const size_t lBit = static_cast<size_t>(aTriggerNr - kMarkedInWord);
    if (lBit >= fListedFrom64.size()) fListedFrom64.resize(lBit + 1);
    fListedFrom64[lBit] = true;
  }
  if (fSize < kInPlace)
    fFirst[fSize] = aTriggerNr;
  else
    fMore.push_back(aTriggerNr);
  ++fSize;
}

void TriggerNumberList::AddAll(const TriggerNumberList& aOther) {
  if (&aOther == this) return;
  // If 3 numbers were taken from a list that now has 5, only the last two are read. Another list
  // is read from 0, and Add drops repeats.
  const size_t lFrom = fTakenFromId == aOther.fId ? fTakenCount : 0;
  for (size_t lIndex = lFrom; lIndex < aOther.fSize; ++lIndex) Add(aOther.At(lIndex));
  fTakenFromId = aOther.fId;
  fTakenCount = aOther.fSize;
}

bool TriggerNumberList::operator==(const TriggerNumberList& aOther) const {
  if (fSize != aOther.fSize) return false;
  for (size_t lIndex = 0; lIndex < fSize; ++lIndex)
    if (At(lIndex) != aOther.At(lIndex)) return false;
  return true;
}

std::string TriggerNumberList::Text() const { return Text(fSize); }

std::string TriggerNumberList::Text(size_t aMaxShown) const {
  std::string lText;
  AppendText(lText, aMaxShown);
  return lText;
}

void TriggerNumberList::AppendText(std::string& aOut, size_t aMaxShown) const {
  const size_t lShown = std::min(aMaxShown, fSize);
  for (size_t lIndex = 0; lIndex < lShown; ++lIndex) {
    if (lIndex > 0) aOut += ',';
    AppendTracePart(aOut, At(lIndex));
  }
  if (lShown == fSize) return;
  aOut += ",...(+";
  AppendTracePart(aOut, fSize - lShown);
  aOut += ')';
}

}  // namespace promoe
