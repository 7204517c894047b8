/*
 * Copies one simulated result into a new choice that the document owns, so the host can offer it
 * while the result keeps its own discounts and benefits.
 */
#include "engine/AddPromoToChoose.h"

#include <memory>
#include <string>

#include "catalogue/kPromoCampaign.h"
#include "catalogue/kPromoDefinition.h"
#include "document/kPromoDocument.h"
#include "engine/kAnalyzePromoResult.h"
#include "engine/kConcludePromoResult.h"
#include "evaluation/kPromoSolverSub2Item.h"

namespace promoe {

void AddPromoToChoose(kPromoDocument& aDocument, const kConcludePromoResult& aConcludePromoResult) {
  const kPromoSolverSub2Item& lItem = *aConcludePromoResult.fAnalyzePromoResult->fPromoSub2Item;
  auto lChoice = std::make_unique<kPromoDocumentChoice>();
  // Taken before the append at the end: with two choices present the new one becomes "3".
  lChoice->fId = std::to_string(aDocument.fPromoChoices.size() + 1);
  lChoice->fCampaign = lItem.fCampaign->fCode;
  lChoice->fPromoDefinition = lItem.fDefinition->fCode;
  lChoice->fSalesPromo = lItem.fDefinition->fSalesPromo_Code;
  lChoice->fSource = "PE";
  lChoice->fTotalDiscountAmount = aConcludePromoResult.fDiscountAmount;
  // The result holds its discounts by pointer, so each object is copied; a later change to the
  // choice does not reach the result.
  for (const auto& lDiscount : aConcludePromoResult.fDiscounts)
    lChoice->fDiscounts.push_back(std::make_unique<kPromoDocumentDiscount>(*lDiscount));
  for (const auto& lBenefit : aConcludePromoResult.fBenefits)
    lChoice->fBenefits.push_back(std::make_unique<kPromoDocumentBenefit>(*lBenefit));
  aDocument.fPromoChoices.push_back(std::move(lChoice));
}

}  // namespace promoe
