/*
 * Keeps trigger numbers without duplicates in the order of their first Add, with flags indexed by
 * number for the look-up. Each list has an id unique in the process, by which AddAll knows the
 * source it last took from and reads just what was appended since. This relies on Add only ever
 * appending.
 */
#include "document/TTriggerNrs.h"

#include <algorithm>
#include <atomic>

#include "base/TraceText.h"

namespace promoe {

namespace {

uint64_t NewListId() {
  static std::atomic<uint64_t> sNext{1};
  return sNext.fetch_add(1, std::memory_order_relaxed);
}

}  // namespace

TTriggerNrs::TTriggerNrs() : fId(NewListId()) {}

TTriggerNrs::TTriggerNrs(std::initializer_list<int32_t> aTriggerNrs) : TTriggerNrs() {
  for (const int32_t lTriggerNr : aTriggerNrs) Add(lTriggerNr);
}

TTriggerNrs::TTriggerNrs(const TTriggerNrs& aOther)
    : fOrder(aOther.fOrder), fListed(aOther.fListed), fId(NewListId()) {}

TTriggerNrs& TTriggerNrs::operator=(const TTriggerNrs& aOther) {
  if (this == &aOther) return *this;
  fOrder = aOther.fOrder;
  fListed = aOther.fListed;
  // The contents are replaced, so a new id makes lists that took from this one start again at
  // index 0. Ids begin at 1, so the 0 below matches no list.
  fId = NewListId();
  fTakenFromId = 0;
  fTakenCount = 0;
  return *this;
}

bool TTriggerNrs::Lists(int32_t aTriggerNr) const {
  return aTriggerNr >= 0 && static_cast<size_t>(aTriggerNr) < fListed.size() && fListed[aTriggerNr];
}

void TTriggerNrs::Add(int32_t aTriggerNr) {
  if (aTriggerNr < 0 || Lists(aTriggerNr)) return;
  if (static_cast<size_t>(aTriggerNr) >= fListed.size()) fListed.resize(static_cast<size_t>(aTriggerNr) + 1);
  fListed[aTriggerNr] = true;
  fOrder.push_back(aTriggerNr);
}

void TTriggerNrs::AddAll(const TTriggerNrs& aOther) {
  if (&aOther == this) return;
  // With 3 and 5 already taken and 7 appended since, reading starts at index 2 and adds 7 alone.
  const size_t lFrom = fTakenFromId == aOther.fId ? fTakenCount : 0;
  for (size_t lIndex = lFrom; lIndex < aOther.fOrder.size(); ++lIndex) Add(aOther.fOrder[lIndex]);
  fTakenFromId = aOther.fId;
  fTakenCount = aOther.fOrder.size();
}

std::string TTriggerNrs::Text() const { return Text(fOrder.size()); }

std::string TTriggerNrs::Text(size_t aMaxShown) const {
  std::string lText;
  AppendText(lText, aMaxShown);
  return lText;
}

// The numbers 4, 2, 9 with aMaxShown 2 give "4,2,...(+1)".
void TTriggerNrs::AppendText(std::string& aOut, size_t aMaxShown) const {
  const size_t lShown = std::min(aMaxShown, fOrder.size());
  for (size_t lIndex = 0; lIndex < lShown; ++lIndex) {
    if (lIndex > 0) aOut += ',';
    AppendTracePart(aOut, fOrder[lIndex]);
  }
  if (lShown == fOrder.size()) return;
  aOut += ",...(+";
  AppendTracePart(aOut, fOrder.size() - lShown);
  aOut += ')';
}

}  // namespace promoe
