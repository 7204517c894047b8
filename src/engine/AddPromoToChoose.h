#pragma once

namespace promoe {

class kConcludePromoResult;
class kPromoDocument;

// Offers the concluded (simulated) promotion to the host as a choice: appends to the document's
// fPromoChoices a "PE" choice numbered by its position, naming the candidate's campaign, definition and
// sales promotion, with the result's discount total and copies of its discounts and benefits. The result
// must name its analysis.
void AddPromoToChoose(kPromoDocument& aDocument, const kConcludePromoResult& aConcludePromoResult);

}  // namespace promoe
