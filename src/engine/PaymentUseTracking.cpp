#include "engine/PaymentUseTracking.h"

#include <algorithm>

#include "document/kPromoDocumentPayment.h"
#include "engine/kPromoDefinitionList.h"

namespace promoe {

void AddTransactionAmountUse(kPromoDocumentPayment& aPayment, const std::string& aPromoDefinitionCode,
                             Currency aAmount) {
  aPayment.fCumulativeData[aPromoDefinitionCode] += aAmount;
}

Currency GetTransactionAmount(const kPromoDocumentPayment& aPayment, const kPromoDefinition& aPromoDefinition,
                              const kPromoDefinitionList& aPromoDefinitionList) {
  Currency lResult = aPayment.fAmount;
  for (const auto& [lCode, lUsed] : aPayment.fCumulativeData) {
    const kPromoDefinition* lUsedBy = aPromoDefinitionList.Find(lCode);
    if (!lUsedBy) continue;
    const bool lCounts =
        aPromoDefinition.fCumulateWithOtherPromos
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

}  // namespace promoe
