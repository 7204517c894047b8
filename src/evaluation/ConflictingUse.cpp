/*
 * Decides whether one recorded use counts against a definition, from its cumulation flag and
 * exception list: an exception means conflict for a cumulative definition and exemption for a
 * non-cumulative one.
 */
#include "evaluation/ConflictingUse.h"

#include "catalogue/kPromoDefinition.h"

namespace promoe {

bool IsConflictingUse(const kPromoDefinition& aPromoDefinition, std::string_view aUsedByCode,
                      const kPromoDefinition* aUsedBy) {
  if (!aUsedBy) return false;
  const bool lExcepts = aPromoDefinition.CumulateExceptionsContains(aUsedBy->fCode, aUsedBy->fGroup_Code);
  if (aPromoDefinition.fCumulateWithOtherPromos) return lExcepts;
  return aUsedByCode != aPromoDefinition.fCode && !lExcepts;
}

bool CanConflictWithUse(const kPromoDefinition& aPromoDefinition) {
  return !aPromoDefinition.fCumulateWithOtherPromos || !aPromoDefinition.fCumulateExceptions.empty();
}

}  // namespace promoe
