#include "engine/PaymentUseTracking.h"

#include <algorithm>

#include "document/kPromoDocumentPayment.h"
#include "evaluation/ConflictingUse.h"
#include "evaluation/DefinitionsByCode.h"
#include "evaluation/EvaluationLines.h"

namespace promoe {

namespace {

// aDefinitions (the catalogue's list or an evaluation's index) finds the definition of a use entry's code.
template <class Definitions>
Currency AvailableToDefinition(const kPromoDocumentPayment& aPayment, const kPromoDefinition& aPromoDefinition,
                               Definitions& aDefinitions) {
  if (!CanConflictWithUse(aPromoDefinition)) return std::max(Currency(), aPayment.fAmount);
  Currency lResult = aPayment.fAmount;
  for (const auto& [lCode, lUsed] : aPayment.fCumulativeData) {
    const kPromoDefinition* lUsedBy = aDefinitions.Find(lCode);
    if (!lUsedBy) continue;
    const bool lCounts = aPromoDefinition.fCumulateWithOtherPromos
                             ? aPromoDefinition.CumulateExceptionsContains(lUsedBy->fCode, lUsedBy->fGroup_Code)
                             : lCode != aPromoDefinition.fCode;
    if (!lCounts) continue;
    if (aPromoDefinition.fStrictlyNotCumulative)
      lResult = Currency();
    else
      lResult -= lUsed;
  }
  return std::max(Currency(), lResult);
}

}  // namespace

void AddTransactionAmountUse(kPromoDocumentPayment& aPayment, const std::string& aPromoDefinitionCode,
                             Currency aAmount) {
  // The first use creates the entry, later uses of the same code add to it.
  aPayment.fCumulativeData[aPromoDefinitionCode] += aAmount;
}

Currency GetTransactionAmount(const kPromoDocumentPayment& aPayment, const kPromoDefinition& aPromoDefinition,
                              const DefinitionsByCode& aPromoDefinitionList) {
  return AvailableToDefinition(aPayment, aPromoDefinition, aPromoDefinitionList);
}

Currency GetTransactionAmount(const kPromoDocumentPayment& aPayment, const kPromoDefinition& aPromoDefinition,
                              EvaluationLines& aEvaluationLines) {
  return AvailableToDefinition(aPayment, aPromoDefinition, aEvaluationLines);
}

}  // namespace promoe
