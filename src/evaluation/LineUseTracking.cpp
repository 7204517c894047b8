/*
 * Records how much of a line each promotion uses and works out what is left for a given
 * definition. Use starts as tentative entries per promotion code, each with the numbers of the
 * triggers behind it, and is then confirmed whole, or confirmed or trimmed for one trigger against
 * amounts that the caller passes by reference and that shrink as they are spent. Availability
 * subtracts conflicting use from both the tentative and the confirmed entries and stops at zero;
 * with an evaluation index it can read kept totals instead of walking the entries. Benefit use and
 * loyalty points are kept apart and do not reduce availability.
 */
#include "evaluation/LineUseTracking.h"

#include <algorithm>
#include <optional>
#include <type_traits>

#include "document/kPromoDocumentLine.h"
#include "evaluation/ConflictingUse.h"
#include "evaluation/DefinitionsByCode.h"
#include "evaluation/EvaluationLines.h"

namespace promoe {

namespace {

// Adds a share of tentative use to the confirmed entry of the same code, or creates it.
void AddConfirmedUse(kPromoDocumentLine& aLine, const std::string& aCode, Currency aQuantity, Currency aValue,
                     const TriggerNumberList& aTriggerNrs) {
  // try_emplace leaves an existing entry untouched, so the share is added below only in that case;
  // adding it to a fresh entry too would count it twice.
  const auto [lEntry, lAdded] = aLine.fCumulativeData.try_emplace(aCode, aQuantity, aValue, aTriggerNrs);
  if (lAdded) return;
  lEntry->second.Quantity += aQuantity;
  lEntry->second.Value += aValue;
  lEntry->second.TriggerNrs.AddAll(aTriggerNrs);
}

// For a non-cumulative definition without exceptions every other promotion's use conflicts: the
// line's totals less the definition's own entries answer in constant time, however many promotions
// have used the line. Empty when the totals do not apply.
std::optional<Currency> AvailableFromTotals(const kPromoDocumentLine& aLine, Currency aStart,
                                            Currency TCumulativeData::*aMember,
                                            const kPromoDefinition& aPromoDefinition, EvaluationLines& aLines) {
  if (aPromoDefinition.fCumulateWithOtherPromos || !aPromoDefinition.fCumulateExceptions.empty()) return std::nullopt;
  const std::optional<EvaluationLines::LineUseTotals> lTotals = aLines.UseTotals(aLine);
  if (!lTotals) return std::nullopt;
  const auto Total = [&](const EvaluationLines::UseSums& aTotals) {
    return aMember == &TCumulativeData::Quantity ? aTotals.fQuantity : aTotals.fValue;
  };
  // The definition's own entries, which the totals hold when the catalogue holds the definition.
  const auto Own = [&](const kPromoDocumentLineCumulativeData& aUses) -> const TCumulativeData* {
    // KeptTotals skips codes the catalogue lacks, so handing back an own entry that was never
    // summed would make the line look less used than it is.
    const auto lOwn = aUses.find(aPromoDefinition.fCode);
    return lOwn == aUses.end() || !aLines.Find(aPromoDefinition.fCode) ? nullptr : &lOwn->second;
  };
  const TCumulativeData* lOwnTemp = Own(aLine.fTempCumulativeData);
  const TCumulativeData* lOwnConfirmed = Own(aLine.fCumulativeData);
  // With 10 on the line, tentative use of 6 of which 2 is its own, and confirmed use of 3 by
  // others, 10 - (6 - 2) leaves 6, and the confirmed use brings that down to 3.
  Currency lResult = aStart - (Total(lTotals->fTemp) - (lOwnTemp ? lOwnTemp->*aMember : Currency()));
  // For a strictly non-cumulative definition another promotion's confirmed entry takes the whole
  // line, whatever its amount, so entries are counted rather than summed. Two confirmed entries,
  // one its own, give 2 > 1 and nothing is left; its own entry alone gives 1 > 1, which is false,
  // and the tentative result stands.
  if (!aPromoDefinition.fStrictlyNotCumulative)
    lResult -= Total(lTotals->fConfirmed) - (lOwnConfirmed ? lOwnConfirmed->*aMember : Currency());
  else if (lTotals->fConfirmed.fEntries > (lOwnConfirmed ? 1u : 0u))
    lResult = Currency();
  return std::max(Currency(), lResult);
}

// The line's value less the conflicting use; Member picks Quantity or Value. aDefinitions (the catalogue's
// list or an evaluation's index) finds the definition of a use entry's code.
template <class Definitions>
Currency AvailableToDefinition(const kPromoDocumentLine& aLine, Currency aStart, Currency TCumulativeData::*aMember,
                               const kPromoDefinition& aPromoDefinition, Definitions& aDefinitions) {
  // A definition that cumulates without exceptions conflicts with no use: the line's use, which grows
  // with the promotions applied, is not looked at for it.
  if (!CanConflictWithUse(aPromoDefinition)) return std::max(Currency(), aStart);
  // Only the evaluation index keeps totals, so this branch is not compiled for the plain catalogue
  // list. An empty answer, as for a definition with exceptions, falls through to the walk over the
  // entries.
  if constexpr (std::is_same_v<Definitions, EvaluationLines>)
    if (const std::optional<Currency> lAvailable =
            AvailableFromTotals(aLine, aStart, aMember, aPromoDefinition, aDefinitions))
      return *lAvailable;
  const auto IsConflicting = [&](const std::string& aCode) {
    return IsConflictingUse(aPromoDefinition, aCode, aDefinitions.Find(aCode));
  };
  Currency lResult = aStart;
  // Tentative use is subtracted by amount even for a strictly non-cumulative definition; only
  // confirmed use closes the line to it. On a line of 5, another promotion's tentative 2 leaves 3,
  // while its confirmed 1 leaves 0.
  for (const auto& [lCode, lUse] : aLine.fTempCumulativeData)
    if (IsConflicting(lCode)) lResult -= lUse.*aMember;
  for (const auto& [lCode, lUse] : aLine.fCumulativeData) {
    if (!IsConflicting(lCode)) continue;
    if (aPromoDefinition.fStrictlyNotCumulative)
      lResult = Currency();
    else
      lResult -= lUse.*aMember;
  }
  // The conflicting promotions may cumulate with each other and together use more than the line
  // holds, so the result is kept from going negative.
  return std::max(Currency(), lResult);
}

Currency OwnUse(const kPromoDocumentLine& aLine, const kPromoDefinition& aPromoDefinition,
                Currency TCumulativeData::*aMember) {
  // A tentative entry answers alone, even when its amount is zero; the two are not added up, and
  // the confirmed entry is read only when there is no tentative one.
  if (const auto lTemp = aLine.fTempCumulativeData.find(aPromoDefinition.fCode);
      lTemp != aLine.fTempCumulativeData.end())
    return lTemp->second.*aMember;
  if (const auto lConfirmed = aLine.fCumulativeData.find(aPromoDefinition.fCode);
      lConfirmed != aLine.fCumulativeData.end())
    return lConfirmed->second.*aMember;
  return Currency();
}

}  // namespace

void AddLineQuantityUse(kPromoDocumentLine& aLine, const std::string& aPromoDefinitionCode, int32_t aTriggerNr,
                        Currency aQuantity) {
  // The entry is made in place: a list of trigger numbers costs two allocations to copy.
  const auto [lEntry, lAdded] = aLine.fTempCumulativeData.try_emplace(aPromoDefinitionCode);
  TCumulativeData& lUse = lEntry->second;
  // Further quantities for the same code are capped at the line's quantity: with 4 recorded on a
  // line of 5, adding 3 leaves 5. The first quantity is stored as given.
  lUse.Quantity = lAdded ? aQuantity : std::min(aLine.fQuantity, lUse.Quantity + aQuantity);
  lUse.TriggerNrs.Add(aTriggerNr);
}

void AddLineAmountUse(kPromoDocumentLine& aLine, const std::string& aPromoDefinitionCode, int32_t aTriggerNr,
                      Currency aAmount) {
  // A missing entry is created with a zero value. Value and quantity of one promotion share the
  // entry, but the value has no cap.
  TCumulativeData& lUse = aLine.fTempCumulativeData[aPromoDefinitionCode];
  lUse.Value += aAmount;
  lUse.TriggerNrs.Add(aTriggerNr);
}

void ConfirmLineUse(kPromoDocumentLine& aLine) {
  for (const auto& [lCode, lUse] : aLine.fTempCumulativeData)
    AddConfirmedUse(aLine, lCode, lUse.Quantity, lUse.Value, lUse.TriggerNrs);
  // Availability subtracts both maps, so entries left here would take the same use off the line
  // twice.
  aLine.fTempCumulativeData.clear();
}

void ConfirmLineUseByTrigger(kPromoDocumentLine& aLine, int32_t aTriggerNr, Currency& aQuantityToConfirm,
                             Currency& aAmountToConfirm) {
  // With nothing left to confirm the entries stay as they are, unlike in
  // CleanTempLineUseByTrigger, where a spent amount empties them.
  if (aQuantityToConfirm <= Currency() && aAmountToConfirm <= Currency()) return;
  // The entries draw on the same remaining amounts in map order: confirming 3 against entries of 2
  // and 4 moves 2 and then 1, leaving 0 and 3 tentative. What leaves one map enters the other, so
  // the line's total use does not change.
  for (auto& [lCode, lUse] : aLine.fTempCumulativeData) {
    if (!lUse.TriggerNrs.Lists(aTriggerNr)) continue;
    Currency lQuantity;
    Currency lValue;
    if (aQuantityToConfirm > Currency()) {
      lQuantity = std::min(aQuantityToConfirm, lUse.Quantity);
      aQuantityToConfirm -= lQuantity;
      lUse.Quantity = std::max(Currency(), lUse.Quantity - lQuantity);
    }
    if (aAmountToConfirm > Currency()) {
      lValue = std::min(lUse.Value, aAmountToConfirm);
      aAmountToConfirm -= lValue;
      lUse.Value = std::max(Currency(), lUse.Value - lValue);
    }
    // Without this check a share of zero would still create a confirmed entry, and the mere
    // presence of one closes the line to other, strictly non-cumulative definitions.
    if (lQuantity > Currency() || lValue > Currency())
      AddConfirmedUse(aLine, lCode, lQuantity, lValue, lUse.TriggerNrs);
  }
}

// Cuts the trigger's tentative use down to what the amounts cover, and confirms nothing: 3 against
// entries of 2 and 4 keeps 2 and 1. Entries reached after an amount is spent drop to zero but stay
// in the map, and entries that do not list the trigger are not touched.
void CleanTempLineUseByTrigger(kPromoDocumentLine& aLine, int32_t aTriggerNr, Currency& aQuantityToConfirm,
                               Currency& aAmountToConfirm) {
  for (auto& [lCode, lUse] : aLine.fTempCumulativeData) {
    if (!lUse.TriggerNrs.Lists(aTriggerNr)) continue;
    if (aQuantityToConfirm > Currency()) {
      const Currency lKept = std::min(aQuantityToConfirm, lUse.Quantity);
      aQuantityToConfirm -= lKept;
      lUse.Quantity = lKept;
    } else {
      lUse.Quantity = Currency();
    }
    if (aAmountToConfirm > Currency()) {
      const Currency lKept = std::min(lUse.Value, aAmountToConfirm);
      aAmountToConfirm -= lKept;
      lUse.Value = lKept;
    } else {
      lUse.Value = Currency();
    }
  }
}

Currency GetLineQuantity(const kPromoDocumentLine& aLine, const kPromoDefinition& aPromoDefinition,
                         const DefinitionsByCode& aPromoDefinitionList) {
  return AvailableToDefinition(aLine, aLine.fQuantity, &TCumulativeData::Quantity, aPromoDefinition,
                               aPromoDefinitionList);
}

Currency GetLineNetAmount(const kPromoDocumentLine& aLine, const kPromoDefinition& aPromoDefinition,
                          const DefinitionsByCode& aPromoDefinitionList) {
  return AvailableToDefinition(aLine, aLine.fNetAmount, &TCumulativeData::Value, aPromoDefinition,
                               aPromoDefinitionList);
}

// Follows the same rule as the overload on the catalogue's list, but can answer from the index's
// totals.
Currency GetLineQuantity(const kPromoDocumentLine& aLine, const kPromoDefinition& aPromoDefinition,
                         EvaluationLines& aEvaluationLines) {
  return AvailableToDefinition(aLine, aLine.fQuantity, &TCumulativeData::Quantity, aPromoDefinition, aEvaluationLines);
}

Currency GetLineNetAmount(const kPromoDocumentLine& aLine, const kPromoDefinition& aPromoDefinition,
                          EvaluationLines& aEvaluationLines) {
  return AvailableToDefinition(aLine, aLine.fNetAmount, &TCumulativeData::Value, aPromoDefinition, aEvaluationLines);
}

// Reads what the promotion itself has recorded on the line, not what it may still use.
Currency GetLineTriggerQty(const kPromoDocumentLine& aLine, const kPromoDefinition& aPromoDefinition) {
  return OwnUse(aLine, aPromoDefinition, &TCumulativeData::Quantity);
}

Currency GetLineTriggerAmount(const kPromoDocumentLine& aLine, const kPromoDefinition& aPromoDefinition) {
  return OwnUse(aLine, aPromoDefinition, &TCumulativeData::Value);
}

void AddLineBenefitUse(kPromoDocumentLine& aLine, const std::string& aPromoDefinitionCode, Currency aQuantity,
                       bool aSumQuantityUsed) {
  const auto [lEntry, lAdded] = aLine.fBenefitCumulativeData.emplace(aPromoDefinitionCode, aQuantity);
  if (lAdded) return;
  // With 2 recorded, a further 3 gives 5 when summing and 3 otherwise, where the larger use stands
  // for both.
  lEntry->second = aSumQuantityUsed ? lEntry->second + aQuantity : std::max(lEntry->second, aQuantity);
}

void AddLineLoyaltyPoints(kPromoDocumentLine& aLine, const std::string&, const std::string& aLoyaltyProgramCode,
                          const std::string&, Currency aPoints) {
  // Points accumulate per loyalty program, so promotions that reward the same program share one
  // entry.
  aLine.fLoyaltyPoints[aLoyaltyProgramCode] += aPoints;
}

Currency NetAmountExludePromos(const kPromoDocumentLine& aLine, std::string_view aPromoDefinitionToExclude) {
  // A special price of zero counts as no special price, and the base price applies.
  const Currency lPrice = aLine.fUnitSpecialPrice.IsZero() ? aLine.fUnitBasePrice : aLine.fUnitSpecialPrice;
  long double lNet = aLine.fQuantity.AsLongDouble() * lPrice.AsLongDouble();
  // Discounts of the excluded promotion stay in the net amount: 3 units at 10 with discounts of 4
  // by the excluded promotion and 5 by another give 25. The sum stays in long double and becomes a
  // Currency once, at the end.
  for (const auto& lDiscount : aLine.fDiscounts)
    if (lDiscount->fPromoDefinition != aPromoDefinitionToExclude) lNet -= lDiscount->fAmount.AsLongDouble();
  return Currency::FromFormula(lNet);
}

}  // namespace promoe
