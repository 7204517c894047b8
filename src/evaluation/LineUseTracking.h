#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "base/Currency.h"

namespace promoe {

class kPromoDefinition;
class DefinitionsByCode;
class kPromoDocumentLine;
class EvaluationLines;

// What each promotion takes from a line. Analysis records tentative use (fTempCumulativeData) under
// the candidate's definition code and the number of the trigger that took it; conclusion confirms it
// (fCumulativeData); a candidate that is not concluded has its tentative use cleared. The engine holds
// tentative use of one promotion at a time. Trigger numbers are the 1-based positions of the triggers
// in their definition.

// Tentative use of quantity. An existing entry grows, capped at the line's quantity, and lists the
// trigger once; a new entry takes aQuantity as it is.
void AddLineQuantityUse(kPromoDocumentLine& aLine, const std::string& aPromoDefinitionCode, int32_t aTriggerNr,
                        Currency aQuantity);
// Tentative use of amount; never capped.
void AddLineAmountUse(kPromoDocumentLine& aLine, const std::string& aPromoDefinitionCode, int32_t aTriggerNr,
                      Currency aAmount);

// Moves all tentative use to confirmed use and empties the tentative use.
void ConfirmLineUse(kPromoDocumentLine& aLine);
// Moves to confirmed use at most aQuantityToConfirm and aAmountToConfirm of the tentative entries that
// list aTriggerNr; both are running remainders across the caller's lines and decrease by what moved.
void ConfirmLineUseByTrigger(kPromoDocumentLine& aLine, int32_t aTriggerNr, Currency& aQuantityToConfirm,
                             Currency& aAmountToConfirm);
// Cuts the tentative entries that list aTriggerNr down to at most the remainders, which decrease by what
// is kept; with a remainder at or below 0 the entry keeps nothing of it. What is cut becomes available
// to later promotions again.
void CleanTempLineUseByTrigger(kPromoDocumentLine& aLine, int32_t aTriggerNr, Currency& aQuantityToConfirm,
                               Currency& aAmountToConfirm);

// What of the line's quantity (net amount) is still available to aPromoDefinition: the line's value
// less the conflicting tentative and confirmed use; a conflicting confirmed use leaves nothing when the
// definition is strictly not cumulative. Never below 0.
Currency GetLineQuantity(const kPromoDocumentLine& aLine, const kPromoDefinition& aPromoDefinition,
                         const DefinitionsByCode& aPromoDefinitionList);
Currency GetLineNetAmount(const kPromoDocumentLine& aLine, const kPromoDefinition& aPromoDefinition,
                          const DefinitionsByCode& aPromoDefinitionList);
// The same during an evaluation, the definitions of the use entries found through its index.
Currency GetLineQuantity(const kPromoDocumentLine& aLine, const kPromoDefinition& aPromoDefinition,
                         EvaluationLines& aEvaluationLines);
Currency GetLineNetAmount(const kPromoDocumentLine& aLine, const kPromoDefinition& aPromoDefinition,
                          EvaluationLines& aEvaluationLines);

// The promotion's own use of the line: its tentative entry when there is one, else its confirmed
// entry, else 0.
Currency GetLineTriggerQty(const kPromoDocumentLine& aLine, const kPromoDefinition& aPromoDefinition);
Currency GetLineTriggerAmount(const kPromoDocumentLine& aLine, const kPromoDefinition& aPromoDefinition);

// Quantity of the line that received a benefit of the promotion: added to an existing entry when
// aSumQuantityUsed, else the larger of the two stays.
void AddLineBenefitUse(kPromoDocumentLine& aLine, const std::string& aPromoDefinitionCode, Currency aQuantity,
                       bool aSumQuantityUsed);
// Adds points to the line's total of the loyalty programme; the promotion and the reason code do not
// take part in the total.
void AddLineLoyaltyPoints(kPromoDocumentLine& aLine, const std::string& aPromoDefinitionCode,
                          const std::string& aLoyaltyProgramCode, const std::string& aReasonCode, Currency aPoints);

// The line's net amount as CalcNetAmount computes it, leaving out the discounts of the promotion
// aPromoDefinitionToExclude; the line is not changed.
Currency NetAmountExludePromos(const kPromoDocumentLine& aLine, std::string_view aPromoDefinitionToExclude);

}  // namespace promoe
