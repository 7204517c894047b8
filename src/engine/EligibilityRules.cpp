/*
 * Compares texts held in the document with fixed or catalogue codes to tell whether a promotion is
 * ignored or a card suspended.
 */
#include "engine/EligibilityRules.h"

#include "catalogue/kPromoDefinition.h"
#include "document/kPromoCustomer.h"

namespace promoe {

bool IsPromoToIgnore(const kPromoToIgnoreList& aPromosToIgnore, const kPromoDefinition& aPromoDefinition) {
  // The first matching row settles the answer; an empty list ignores nothing.
  for (const auto& lRow : aPromosToIgnore) {
    if (!lRow->fPromoDefinition.empty() && lRow->fPromoDefinition == aPromoDefinition.fCode) return true;
    if (!lRow->fPromotion.empty() && lRow->fPromotion == aPromoDefinition.fSalesPromo_Code) return true;
  }
  return false;
}

bool IsSuspendedCustomer(const kPromoCustomer& aCustomer) {
  return aCustomer.fAttributes.Values("CardStatus") == "SUSPENDED";
}

}  // namespace promoe
