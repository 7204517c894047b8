/*
 * Copies lines and joins those that belong together, so that units split on reading can be written
 * as one line again. Merging by reference first gathers sums and copied discounts per key, then
 * folds the discounts of each gathered line. Source lines are only read, whereas the discount
 * merge works in place on the line it is given.
 */
#include "document/DocumentLineMerge.h"

#include <string>
#include <unordered_map>
#include <vector>

namespace promoe {

namespace {

// The separator keeps neighbouring fields apart: "1" and "23" give "1|23", while "12" and "3" give
// "12|3". Fields outside the key, such as description and percentage, do not keep discounts apart.
std::string MergeKey(const kPromoDocumentDiscount& aDiscount) {
  return aDiscount.fCampaign + "|" + aDiscount.fSalesPromo + "|" + aDiscount.fPromoDefinition + "|" +
         aDiscount.fReasonCode + "|" + aDiscount.fSource + "|" + aDiscount.fBasedOn;
}

// Copies the discount objects themselves, so later sums do not reach the source. The two lines
// must differ, since appending to a list during its own loop would invalidate the loop.
void AppendDiscountCopies(const kPromoDocumentLine& aSource, kPromoDocumentLine& aTarget) {
  for (const auto& lDiscount : aSource.fDiscounts)
    aTarget.fDiscounts.push_back(std::make_unique<kPromoDocumentDiscount>(*lDiscount));
}

}  // namespace

// Copies field by field, so a field added to the line class is missing from clones until it is
// added here.
std::unique_ptr<kPromoDocumentLine> CloneDocumentLine(const kPromoDocumentLine& aSource) {
  auto lClone = std::make_unique<kPromoDocumentLine>();
  lClone->fPEId = aSource.fPEId;
  lClone->fId = aSource.fId;
  lClone->fRefId = aSource.fRefId;
  lClone->SetType(aSource.Type());
  lClone->fCode = aSource.fCode;
  lClone->fQuantity = aSource.fQuantity;
  lClone->fQuantityToInvolve = aSource.fQuantityToInvolve;
  lClone->fUnitBasePrice = aSource.fUnitBasePrice;
  lClone->fUnitSpecialPrice = aSource.fUnitSpecialPrice;
  lClone->fNetAmount = aSource.fNetAmount;
  lClone->fSource = aSource.fSource;
  lClone->fAttributes = aSource.fAttributes;
  lClone->fPromoDefinitionCodes = aSource.fPromoDefinitionCodes;
  AppendDiscountCopies(aSource, *lClone);
  lClone->fLoyaltyPoints = aSource.fLoyaltyPoints;
  return lClone;
}

kPromoDocumentLines GetMergedLinesByRefId(const kPromoDocumentLines& aLines) {
  kPromoDocumentLines lMerged;
  std::unordered_map<std::string, kPromoDocumentLine*> lByKey;
  for (const kPromoDocumentLine* lLine : aLines) {
    const std::string& lKey = lLine->fRefId.empty() ? lLine->fId : lLine->fRefId;
    // A reference to the map slot: a new key yields a null pointer, and the assignment below fills
    // the slot itself.
    kPromoDocumentLine*& lTarget = lByKey[lKey];
    if (!lTarget) {
      auto lNew = std::make_unique<kPromoDocumentLine>();
      lNew->fId = lKey;
      lNew->fRefId = lKey;
      lNew->SetType(lLine->Type());
      lNew->fCode = lLine->fCode;
      lNew->fUnitBasePrice = lLine->fUnitBasePrice;
      lNew->fUnitSpecialPrice = lLine->fUnitSpecialPrice;
      lNew->fSource = lLine->fSource;
      lNew->fAttributes = lLine->fAttributes;
      lNew->fPromoDefinitionCodes = lLine->fPromoDefinitionCodes;
      lTarget = &lMerged.Add(std::move(lNew));
    }
    // Runs for the first line of a key too, which is why quantity and net amount are not copied
    // above; they would count twice. Three units of quantity 1 give 3.
    lTarget->fQuantity += lLine->fQuantity;
    lTarget->fNetAmount += lLine->fNetAmount;
    AppendDiscountCopies(*lLine, *lTarget);
    for (const auto& [lProgram, lPoints] : lLine->fLoyaltyPoints) lTarget->fLoyaltyPoints[lProgram] += lPoints;
  }
  for (kPromoDocumentLine* lLine : lMerged) MergeLineDiscountsByPromoDefinition(*lLine);
  return lMerged;
}

void MergeLineDiscountsByPromoDefinition(kPromoDocumentLine& aLine) {
  kPromoDocumentDiscountList lMerged;
  std::unordered_map<std::string, kPromoDocumentDiscount*> lByKey;
  for (auto& lDiscount : aLine.fDiscounts) {
    kPromoDocumentDiscount*& lTarget = lByKey[MergeKey(*lDiscount)];
    if (lTarget) {
      lTarget->fAmount += lDiscount->fAmount;
      lTarget->fAmountBeforeDiscount += lDiscount->fAmountBeforeDiscount;
    } else {
      // The address is taken before the move empties lDiscount; the object itself stays where it
      // is.
      lTarget = lDiscount.get();
      lMerged.push_back(std::move(lDiscount));
    }
  }
  // Numbering starts again at 1 because the gathered discounts may carry repeated Ids from several
  // units.
  for (size_t i = 0; i < lMerged.size(); ++i) lMerged[i]->fId = std::to_string(i + 1);
  aLine.fDiscounts = std::move(lMerged);
}

}  // namespace promoe
