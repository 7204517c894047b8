#pragma once

#include <string>

#include "base/Currency.h"

namespace promoe {

class kPromoDefinition;
class DefinitionsByCode;
class EvaluationLines;
class kPromoDocumentPayment;

// What each promotion takes from a payment. Payment use is confirmed at once: there is no tentative
// stage, and analysis never undoes it.

// Adds aAmount to the payment's use by the promotion.
void AddTransactionAmountUse(kPromoDocumentPayment& aPayment, const std::string& aPromoDefinitionCode,
                             Currency aAmount);

// What of the payment's amount is still available to aPromoDefinition. Unlike the line rule, a
// non-cumulative definition does not consult its exceptions here: every other catalogue promotion's
// use counts against it. A cumulative definition counts the use of the promotions it excepts. A
// counted use leaves nothing when the definition is strictly not cumulative. Never below 0.
Currency GetTransactionAmount(const kPromoDocumentPayment& aPayment, const kPromoDefinition& aPromoDefinition,
                              const DefinitionsByCode& aPromoDefinitionList);
// The same during an evaluation, the definitions of the use entries found through its index.
Currency GetTransactionAmount(const kPromoDocumentPayment& aPayment, const kPromoDefinition& aPromoDefinition,
                              EvaluationLines& aEvaluationLines);

}  // namespace promoe
