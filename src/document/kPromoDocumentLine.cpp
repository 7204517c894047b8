/*
 * Keeps what is derived from a line in step with its inputs: the kind follows at once when the
 * type is set, while fNetAmount changes only when CalcNetAmount runs, so ToString prints the old
 * amount until then.
 */
#include "document/kPromoDocumentLine.h"

#include <utility>

#include "base/Guid.h"
#include "base/TextUtils.h"

namespace promoe {

kPromoDocumentLine::kPromoDocumentLine() : fPEId(NewGuidText()) {}

void kPromoDocumentLine::SetType(std::string aType) {
  fType = std::move(aType);
  // Reads fType because aType has been moved from; an unknown type becomes Other.
  fKind = SameText(fType, "product") ? Kind::Sale : SameText(fType, "coupon") ? Kind::Coupon : Kind::Other;
}

void kPromoDocumentLine::CalcNetAmount() {
  const Currency lPrice = fUnitSpecialPrice.IsZero() ? fUnitBasePrice : fUnitSpecialPrice;
  // Quantity 3 at price 4 with discounts of 1 and 2 gives 12 - 3 = 9; nothing stops the result
  // going below 0.
  long double lNet = fQuantity.AsLongDouble() * lPrice.AsLongDouble();
  for (const auto& lDiscount : fDiscounts) lNet -= lDiscount->fAmount.AsLongDouble();
  fNetAmount = Currency::FromFormula(lNet);
}

std::string kPromoDocumentLine::ToString() const {
  return "Id [" + fId + "] Product [" + fCode + "] Price [" + fNetAmount.ToString() + "] Qty [" + fQuantity.ToString() +
         "] QtyToInvolve [" + fQuantityToInvolve.ToString() + "]";
}

std::string kPromoDocumentLine::LogLineDiscounts() const {
  std::string lText =
      "Line Id=" + fId + " RefId=" + fRefId + " Code=" + fCode + " Qty=" + fQuantity.ToString() + "\r\n";
  for (const auto& lDiscount : fDiscounts)
    lText += "  Promo=" + lDiscount->fPromoDefinition + " DiscountAmount=" + lDiscount->fAmount.ToString() +
             " AmountBeforeDiscount=" + lDiscount->fAmountBeforeDiscount.ToString() + "\r\n";
  return lText;
}

}  // namespace promoe
