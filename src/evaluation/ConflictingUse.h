#pragma once

#include <string_view>

namespace promoe {

class kPromoDefinition;

// Whether the use that promotion aUsedByCode made of a line reduces what aPromoDefinition may still
// use of it (the cumulation rule). aUsedBy is the catalogue's definition of aUsedByCode, null when the
// catalogue does not hold it: such a code never conflicts. For V, that definition, and "D excepts V"
// meaning D's exception list names V's code or group:
// - a cumulative D conflicts exactly with the V it excepts, its own code included;
// - a non-cumulative D conflicts with every other V it does not except, never with itself.
bool IsConflictingUse(const kPromoDefinition& aPromoDefinition, std::string_view aUsedByCode,
                      const kPromoDefinition* aUsedBy);

// Whether any use can conflict with aPromoDefinition: not for a cumulative definition without
// exceptions, which may then skip looking at the uses at all.
bool CanConflictWithUse(const kPromoDefinition& aPromoDefinition);

}  // namespace promoe
