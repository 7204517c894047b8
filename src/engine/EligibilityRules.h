#pragma once

#include "document/kPromoToIgnore.h"

namespace promoe {

class kPromoCustomer;
class kPromoDefinition;

// Document-side eligibility rules shared by the analysis of a basket and the customer requests.

// Whether the host forbids the promotion: a row names the definition code, or the definition's sales
// promotion code (empty codes name nothing).
bool IsPromoToIgnore(const kPromoToIgnoreList& aPromosToIgnore, const kPromoDefinition& aPromoDefinition);

// Whether the customer's attribute CardStatus is "SUSPENDED".
bool IsSuspendedCustomer(const kPromoCustomer& aCustomer);

}  // namespace promoe
