/*
 * The first overload only looks up the using promotion; the second applies the cumulation rule.
 */
#include "engine/ConflictingUse.h"

#include "engine/kPromoDefinitionList.h"

namespace promoe {

bool IsConflictingUse(const kPromoDefinition& aPromoDefinition, std::string_view aUsedByCode,
                      const kPromoDefinitionList& aPromoDefinitionList) {
  return IsConflictingUse(aPromoDefinition, aUsedByCode, aPromoDefinitionList.Find(aUsedByCode));
}

bool IsConflictingUse(const kPromoDefinition& aPromoDefinition, std::string_view aUsedByCode,
                      const kPromoDefinition* aUsedBy) {
  if (!aUsedBy) return false;
  const bool lExcepts = aPromoDefinition.CumulateExceptionsContains(aUsedBy->fCode, aUsedBy->fGroup_Code);
  if (aPromoDefinition.fCumulateWithOtherPromos) return lExcepts;
  // For a non-cumulative A that excepts B, use by B or by A itself gives false, and use by C gives
  // true.
  return aUsedByCode != aPromoDefinition.fCode && !lExcepts;
}

}  // namespace promoe
