/*
 * Chooses lines by unit price, in one of two ways that share the same ordered candidate list. The
 * plain way takes whole lines from one end of the list until a count is reached. The grouping way
 * cuts the units into groups from the dearest down and marks the cheapest units of a group in
 * fQuantityToInvolve. SelectForMostLessExpensive picks between them by its aGrouped argument. The
 * methods are const, yet the grouping changes the document lines, and a later grouping over the
 * same lines replaces its marks.
 */
#include "benefits/BenefitLineSelection.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "benefits/ItemCounting.h"
#include "benefits/UnitPriceKey.h"
#include "catalogue/kPromoBenefit.h"
#include "document/kPromoDocumentLine.h"

// Picking the cheapest or the dearest units among the benefit lines.

namespace promoe {

namespace {

const std::string kGroupingPrefix = "[GetMostLessExpensiveLines] ";

// One group of units of the cheapest-product grouping: its lines in the order they were added (dearest
// first), each with the quantity it contributes.
using LineGroup = std::vector<std::pair<kPromoDocumentLine*, Currency>>;

}  // namespace

// The key is worked out once per line and sorted beside its pointer, so the sort compares plain
// integers. An empty product code lets all products in.
std::vector<kPromoDocumentLine*> BenefitLineSelection::PriceOrderedCandidates(const std::string& aProductCode) const {
  std::vector<std::pair<uint64_t, kPromoDocumentLine*>> lKeyed;
  for (kPromoDocumentLine* lLine : fBenefitLines) {
    // The unit price needs a quantity other than zero. A line whose net amount earlier discounts
    // brought down to zero has nothing left to discount and drops out too.
    if (lLine->fQuantity.IsZero() || lLine->fNetAmount <= Currency() || !lLine->IsSaleLine()) continue;
    if (!aProductCode.empty() && lLine->fCode != aProductCode) continue;
    // The order goes by price per unit after earlier discounts, not by line amount: two units for
    // 10.00 come before one unit for 6.00.
    lKeyed.emplace_back(UnitPriceRank(UnitPriceKey(lLine->fNetAmount, lLine->fQuantity)), lLine);
  }
  // Equal keys keep document order, so the choice among lines of the same price is repeatable.
  std::stable_sort(lKeyed.begin(), lKeyed.end(),
                   [](const auto& aLeft, const auto& aRight) { return aLeft.first < aRight.first; });
  std::vector<kPromoDocumentLine*> lResult;
  lResult.reserve(lKeyed.size());
  for (const auto& lEntry : lKeyed) lResult.push_back(lEntry.second);
  return lResult;
}

kPromoDocumentLines BenefitLineSelection::SelectMostLessExpensiveLines(bool aLessExpensive,
                                                                       const std::string& aProductCode,
                                                                       Currency aCount) const {
  std::vector<kPromoDocumentLine*> lCandidates = PriceOrderedCandidates(aProductCode);
  // Reversing also turns round the lines of equal price, so among the dearest the one later in the
  // document comes first.
  if (!aLessExpensive) std::reverse(lCandidates.begin(), lCandidates.end());
  kPromoDocumentLines lResult = kPromoDocumentLines::View();
  // The walk stops once less than one whole item is missing. With aCount 3 the mark is 2:
  // quantities 2 and 0.5 make 2.5, and no further line is added. A count of zero gives -1 and
  // selects nothing.
  const Currency lStopAbove = aCount - Currency::FromInt(1);
  Currency lAccumulated;
  for (kPromoDocumentLine* lLine : lCandidates) {
    if (lAccumulated > lStopAbove) break;
    // Lines are not cut, so the selection can hold more than was asked: for 3 items, lines of 2
    // and 5 are both taken.
    lResult.Add(*lLine);
    lAccumulated += lLine->fQuantity;
  }
  // The guard spares building the text of the selected lines when steps are not traced.
  if (fTrace.TracesSteps())
    fTrace.Step(aLessExpensive ? "SelectLessExpensiveLines" : "SelectMostExpensiveLines", " ProductCode [",
                aProductCode, "] Count [", aCount, "] Selected", lResult.ToString());
  return lResult;
}

// Groups of one unit would make the first groups the dearest units, the opposite of what is asked,
// so the size has to be above 1.
bool BenefitLineSelection::GroupsCheapestUnits(bool aLessExpensive) const {
  return aLessExpensive && fGroupByMostLessExpensiveLinesCount > Currency::FromInt(1) &&
         fPromoBenefit.fApplyBestProductsGroupingForCustomer;
}

// The count means different things on the two routes: grouped, it is a number of groups with
// fNrItems units marked in each; otherwise it is turned into a total of items, with any fraction
// cut off. Only the grouped route sets fQuantityToInvolve.
kPromoDocumentLines BenefitLineSelection::SelectForMostLessExpensive(bool aLessExpensive, bool aGrouped,
                                                                     const std::string& aProductCode,
                                                                     int32_t aCount) const {
  if (aGrouped)
    return GetMostLessExpensiveLines(/*aLessExpensive=*/true, aProductCode, Currency::FromInt(aCount),
                                     fGroupByMostLessExpensiveLinesCount, fPromoBenefit.fNrItems);
  return SelectMostLessExpensiveLines(aLessExpensive, aProductCode,
                                      Currency::FromInt(ItemsToInvolve(fPromoBenefit.fNrItems, aCount).Trunc()));
}

// Example with groups of 3 and one unit discounted in each: A has 2 units, B 2 and C 1, dearest
// first. The groups are A2+B1 and B1+C1. An aCount of 1 marks one unit of B; an aCount of 2 also
// marks one unit of C.
kPromoDocumentLines BenefitLineSelection::GetMostLessExpensiveLines(bool aLessExpensive,
                                                                    const std::string& aProductCode, Currency aCount,
                                                                    Currency aGroupBy,
                                                                    Currency aNrProductDiscountedInEachGroup) const {
  kPromoDocumentLines lResult = kPromoDocumentLines::View();
  std::vector<kPromoDocumentLine*> lCandidates = PriceOrderedCandidates(aProductCode);
  // Marks are added up further down, so leftovers from an earlier call must go first. This comes
  // before the early return, which therefore leaves the candidates at zero too.
  for (kPromoDocumentLine* lLine : lCandidates) lLine->fQuantityToInvolve = Currency();
  fTrace.Step(kGroupingPrefix, "lList ordered in asc price");
  // A group size of 0 or less cannot hold a unit: nothing to group.
  if (aGroupBy <= Currency()) return lResult;

  fTrace.Step(kGroupingPrefix, "Cycle on [", lCandidates.size(), "] lines. Start from last line (most expensive)");
  std::vector<LineGroup> lGroups;
  // Room left in the open group and, next to it, units left of the current line. Both start at
  // zero, so the first pass opens a group and loads a line.
  Currency lQuantityToSplit;
  Currency lLineQuantity;
  for (auto lCurrent = lCandidates.rbegin(); lCurrent != lCandidates.rend();) {
    if (lQuantityToSplit <= Currency()) {
      lGroups.emplace_back();
      lQuantityToSplit = aGroupBy;
    }
    if (lLineQuantity <= Currency()) lLineQuantity = (*lCurrent)->fQuantity;
    // Each turn uses up the group or the line, so the loop ends. The line advances only when it is
    // used up: 7 units in groups of 3 are spread as 3, 3 and 1.
    while (lQuantityToSplit > Currency() && lLineQuantity > Currency()) {
      const Currency lQuantity = std::min(lQuantityToSplit, lLineQuantity);
      lGroups.back().emplace_back(*lCurrent, lQuantity);
      lQuantityToSplit -= lQuantity;
      lLineQuantity -= lQuantity;
    }
    // A negative quantity has no units to give; it is passed over like a used-up line.
    if (lLineQuantity <= Currency()) {
      lLineQuantity = Currency();
      ++lCurrent;
    }
  }

  fTrace.Step(kGroupingPrefix, "For aCount [", aCount, "] groups we have to discount aNrProductDiscountedInEachGroup [",
              aNrProductDiscountedInEachGroup, "] products ");
  for (size_t lGroupNr = 0; lGroupNr < lGroups.size() && Currency::FromInt(lGroupNr) < aCount; ++lGroupNr) {
    const LineGroup& lGroup = lGroups[lGroupNr];
    Currency lToMark = aNrProductDiscountedInEachGroup;
    // Groups were filled dearest first, so reading one backwards starts at its cheapest units.
    for (auto lPosition = lGroup.rbegin(); lPosition != lGroup.rend() && lToMark > Currency(); ++lPosition) {
      kPromoDocumentLine& lLine = *lPosition->first;
      const Currency lQuantity = std::min(lPosition->second, lToMark);
      // A line can lie in several groups: 6 units in two groups of 3, with one unit marked in
      // each, end at 2.
      lLine.fQuantityToInvolve += lQuantity;
      lToMark -= lQuantity;
      fTrace.Step(kGroupingPrefix, "Group [", lGroupNr, "] Line [", lLine.fId, "] QuantityToInvolve [",
                  lLine.fQuantityToInvolve, "]");
      // Keeps a line that was marked in several groups from entering the result twice.
      if (!lResult.GetLineById(lLine.fId)) lResult.Add(lLine);
    }
  }
  return lResult;
}

}  // namespace promoe
