#include "engine/LineUseTracking.h"

#include <algorithm>

#include "document/kPromoDocumentLine.h"
#include "engine/ConflictingUse.h"
#include "engine/kPromoDefinitionList.h"

namespace promoe {

namespace {

bool ListsTriggerNr(std::string_view aTriggerNrs, std::string_view aTriggerNr) {
  while (!aTriggerNrs.empty()) {
    const size_t lComma = aTriggerNrs.find(',');
    if (aTriggerNrs.substr(0, lComma) == aTriggerNr) return true;
    if (lComma == std::string_view::npos) break;
    aTriggerNrs.remove_prefix(lComma + 1);
  }
  return false;
}

void AddTriggerNr(std::string& aTriggerNrs, std::string_view aTriggerNr) {
  if (ListsTriggerNr(aTriggerNrs, aTriggerNr)) return;
  if (!aTriggerNrs.empty()) aTriggerNrs += ',';
  aTriggerNrs += aTriggerNr;
}

void AddTriggerNrs(std::string& aTriggerNrs, std::string_view aOtherTriggerNrs) {
  while (!aOtherTriggerNrs.empty()) {
    const size_t lComma = aOtherTriggerNrs.find(',');
    AddTriggerNr(aTriggerNrs, aOtherTriggerNrs.substr(0, lComma));
    if (lComma == std::string_view::npos) break;
    aOtherTriggerNrs.remove_prefix(lComma + 1);
  }
}

// Adds a share of tentative use to the confirmed entry of the same code, or creates it.
void AddConfirmedUse(kPromoDocumentLine& aLine, const std::string& aCode, Currency aQuantity, Currency aValue,
                     const std::string& aTriggerNrs) {
  const auto lFound = aLine.fCumulativeData.find(aCode);
  if (lFound == aLine.fCumulativeData.end()) {
    aLine.fCumulativeData.emplace(aCode, TCumulativeData{aQuantity, aValue, aTriggerNrs});
    return;
  }
  lFound->second.Quantity += aQuantity;
  lFound->second.Value += aValue;
  AddTriggerNrs(lFound->second.TriggerNrs, aTriggerNrs);
}

// The line's value less the conflicting use; Member picks Quantity or Value.
Currency AvailableToDefinition(const kPromoDocumentLine& aLine, Currency aStart, Currency TCumulativeData::*aMember,
                               const kPromoDefinition& aPromoDefinition,
                               const kPromoDefinitionList& aPromoDefinitionList) {
  Currency lResult = aStart;
  for (const auto& [lCode, lUse] : aLine.fTempCumulativeData)
    if (IsConflictingUse(aPromoDefinition, lCode, aPromoDefinitionList)) lResult -= lUse.*aMember;
  for (const auto& [lCode, lUse] : aLine.fCumulativeData) {
    if (!IsConflictingUse(aPromoDefinition, lCode, aPromoDefinitionList)) continue;
    if (aPromoDefinition.fStrictlyNotCumulative)
      lResult = Currency();
    else
      lResult -= lUse.*aMember;
  }
  return std::max(Currency(), lResult);
}

Currency OwnUse(const kPromoDocumentLine& aLine, const kPromoDefinition& aPromoDefinition,
                Currency TCumulativeData::*aMember) {
  // A tentative entry hides the confirmed one, and the two are not added: tentative 2 and
  // confirmed 5 answer 2. This holds even when the tentative entry has been reduced to zero.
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
  const std::string lTriggerNr = std::to_string(aTriggerNr);
  const auto lFound = aLine.fTempCumulativeData.find(aPromoDefinitionCode);
  if (lFound == aLine.fTempCumulativeData.end()) {
    aLine.fTempCumulativeData.emplace(aPromoDefinitionCode, TCumulativeData{aQuantity, Currency(), lTriggerNr});
    return;
  }
  lFound->second.Quantity = std::min(aLine.fQuantity, lFound->second.Quantity + aQuantity);
  AddTriggerNr(lFound->second.TriggerNrs, lTriggerNr);
}

void AddLineAmountUse(kPromoDocumentLine& aLine, const std::string& aPromoDefinitionCode, int32_t aTriggerNr,
                      Currency aAmount) {
  const std::string lTriggerNr = std::to_string(aTriggerNr);
  const auto lFound = aLine.fTempCumulativeData.find(aPromoDefinitionCode);
  if (lFound == aLine.fTempCumulativeData.end()) {
    aLine.fTempCumulativeData.emplace(aPromoDefinitionCode, TCumulativeData{Currency(), aAmount, lTriggerNr});
    return;
  }
  lFound->second.Value += aAmount;
  AddTriggerNr(lFound->second.TriggerNrs, lTriggerNr);
}

void ConfirmLineUse(kPromoDocumentLine& aLine) {
  for (const auto& [lCode, lUse] : aLine.fTempCumulativeData)
    AddConfirmedUse(aLine, lCode, lUse.Quantity, lUse.Value, lUse.TriggerNrs);
  // Without this the same use would be subtracted twice from what is available, and a second
  // confirmation would add it again.
  aLine.fTempCumulativeData.clear();
}

void ConfirmLineUseByTrigger(kPromoDocumentLine& aLine, int32_t aTriggerNr, Currency& aQuantityToConfirm,
                             Currency& aAmountToConfirm) {
  if (aQuantityToConfirm <= Currency() && aAmountToConfirm <= Currency()) return;
  const std::string lTriggerNr = std::to_string(aTriggerNr);
  for (auto& [lCode, lUse] : aLine.fTempCumulativeData) {
    if (!ListsTriggerNr(lUse.TriggerNrs, lTriggerNr)) continue;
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
    if (lQuantity > Currency() || lValue > Currency()) AddConfirmedUse(aLine, lCode, lQuantity, lValue, lUse.TriggerNrs);
  }
}

void CleanTempLineUseByTrigger(kPromoDocumentLine& aLine, int32_t aTriggerNr, Currency& aQuantityToConfirm,
                               Currency& aAmountToConfirm) {
  const std::string lTriggerNr = std::to_string(aTriggerNr);
  for (auto& [lCode, lUse] : aLine.fTempCumulativeData) {
    if (!ListsTriggerNr(lUse.TriggerNrs, lTriggerNr)) continue;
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
                         const kPromoDefinitionList& aPromoDefinitionList) {
  return AvailableToDefinition(aLine, aLine.fQuantity, &TCumulativeData::Quantity, aPromoDefinition,
                               aPromoDefinitionList);
}

Currency GetLineNetAmount(const kPromoDocumentLine& aLine, const kPromoDefinition& aPromoDefinition,
                          const kPromoDefinitionList& aPromoDefinitionList) {
  return AvailableToDefinition(aLine, aLine.fNetAmount, &TCumulativeData::Value, aPromoDefinition,
                               aPromoDefinitionList);
}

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
  // With 2 recorded and 3 arriving, summing gives 5; otherwise the larger one, 3, stands, so
  // repeated benefits on the same units count once.
  lEntry->second = aSumQuantityUsed ? lEntry->second + aQuantity : std::max(lEntry->second, aQuantity);
}

void AddLineLoyaltyPoints(kPromoDocumentLine& aLine, const std::string&, const std::string& aLoyaltyProgramCode,
                          const std::string&, Currency aPoints) {
  // Points add up per loyalty programme, whichever promotion gave them.
  aLine.fLoyaltyPoints[aLoyaltyProgramCode] += aPoints;
}

Currency NetAmountExludePromos(const kPromoDocumentLine& aLine, std::string_view aPromoDefinitionToExclude) {
  // A special price of zero means there is none, and the base price applies.
  const Currency lPrice = aLine.fUnitSpecialPrice.IsZero() ? aLine.fUnitBasePrice : aLine.fUnitSpecialPrice;
  // The sum runs in long double and is turned into Currency once, at the end. For 3 units at 10
  // with discounts of 4 from the excluded promotion and 5 from another, the result is 30 - 5 = 25.
  long double lNet = aLine.fQuantity.AsLongDouble() * lPrice.AsLongDouble();
  for (const auto& lDiscount : aLine.fDiscounts)
    if (lDiscount->fPromoDefinition != aPromoDefinitionToExclude) lNet -= lDiscount->fAmount.AsLongDouble();
  return Currency::FromFormula(lNet);
}

}  // namespace promoe
