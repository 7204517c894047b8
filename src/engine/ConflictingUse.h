#pragma once

#include <string_view>

namespace promoe {

class kPromoDefinition;
class kPromoDefinitionList;

// Whether the use that promotion aUsedByCode made of a line reduces what aPromoDefinition may still
// use of it (the cumulation rule). A code the catalogue does not hold never conflicts. For V, the
// definition of aUsedByCode, and "D excepts V" meaning D's exception list names V's code or group:
// - a cumulative D conflicts exactly with the V it excepts, its own code included;
// - a non-cumulative D conflicts with every other V it does not except, never with itself.
bool IsConflictingUse(const kPromoDefinition& aPromoDefinition, std::string_view aUsedByCode,
                      const kPromoDefinitionList& aPromoDefinitionList);
// The same with V already looked up: aUsedBy is the definition of aUsedByCode, null when the catalogue
// does not hold it.
bool IsConflictingUse(const kPromoDefinition& aPromoDefinition, std::string_view aUsedByCode,
                      const kPromoDefinition* aUsedBy);

}  // namespace promoe
