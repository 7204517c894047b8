/*
 * Decides whether this definition's cumulation exceptions cover another promotion, by its code or
 * its group.
 */
#include "catalogue/kPromoDefinition.h"

namespace promoe {

bool kPromoDefinition::CumulateExceptionsContains(std::string_view aPromoDefinitionCode,
                                                  std::string_view aPromoDefinitionGroupCode) const {
  for (const kPromoCumulateException& lException : fCumulateExceptions) {
    if (lException.fPromo_Code == aPromoDefinitionCode) return true;
    // Without the empty check, an exception that holds no group would match every ungrouped
    // promotion.
    if (!aPromoDefinitionGroupCode.empty() && lException.fPromoGroup_Code == aPromoDefinitionGroupCode) return true;
  }
  return false;
}

}  // namespace promoe
