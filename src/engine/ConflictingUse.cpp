#include "engine/ConflictingUse.h"

#include "engine/kPromoDefinitionList.h"

namespace promoe {

bool IsConflictingUse(const kPromoDefinition& aPromoDefinition, std::string_view aUsedByCode,
                      const kPromoDefinitionList& aPromoDefinitionList) {
  const kPromoDefinition* lUsedBy = aPromoDefinitionList.Find(aUsedByCode);
  if (!lUsedBy) return false;
  const bool lExcepts = aPromoDefinition.CumulateExceptionsContains(lUsedBy->fCode, lUsedBy->fGroup_Code);
  if (aPromoDefinition.fCumulateWithOtherPromos) return lExcepts;
  return aUsedByCode != aPromoDefinition.fCode && !lExcepts;
}

}  // namespace promoe
