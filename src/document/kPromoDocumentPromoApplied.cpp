#include "document/kPromoDocumentPromoApplied.h"

namespace promoe {

std::string ToString(const kPromoDocumentPromosApplied& aPromosApplied) {
  std::string lText;
  for (const auto& lApplied : aPromosApplied)
    lText += " PROMO [" + lApplied->fPromoDefinition + "] Source [" + lApplied->fSource + "] Discount Amount [" +
             lApplied->fDiscountAmount.ToString() + "] Amount Before Discount [" +
             lApplied->fAmountBeforeDiscount.ToString() + "]; ";
  return lText;
}

}  // namespace promoe
