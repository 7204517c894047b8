/*
 * Keeps document order in a vector of plain pointers, and ownership, where the list has it, in a
 * second vector beside it. The look-ups scan the pointers from the front, and those returning a
 * list fill a new view with the same pointers, so a change made to a line through a view shows in
 * the owning list too. The totals add up the stored fNetAmount and fQuantity and recalculate
 * nothing.
 */
#include "document/kPromoDocumentLines.h"

#include <stdexcept>

namespace promoe {

kPromoDocumentLines kPromoDocumentLines::View() {
  // Default construction gives an owning list, so the flag is cleared before the view is filled or
  // handed out.
  kPromoDocumentLines lView;
  lView.fOwnsLines = false;
  return lView;
}

kPromoDocumentLines kPromoDocumentLines::View(const kPromoDocumentLines* aSource) {
  kPromoDocumentLines lView = View();
  // Copies the pointers only: lines added to aSource later do not appear in the view.
  if (aSource) lView.fItems = aSource->fItems;
  return lView;
}

kPromoDocumentLines kPromoDocumentLines::View(std::span<kPromoDocumentLine* const> aLines) {
  kPromoDocumentLines lView = View();
  lView.fItems.assign(aLines.begin(), aLines.end());
  return lView;
}

kPromoDocumentLine& kPromoDocumentLines::Add(std::unique_ptr<kPromoDocumentLine> aLine) {
  if (!fOwnsLines) throw std::logic_error("kPromoDocumentLines: owned line added to a view");
  if (!aLine) throw std::logic_error("kPromoDocumentLines: no line to add");
  // The pointer must be taken before the move below empties aLine. Lines stay at their heap
  // address when the vectors grow, so references and views remain valid until the owner is cleared
  // or freed.
  fItems.push_back(aLine.get());
  fOwned.push_back(std::move(aLine));
  return *fItems.back();
}

void kPromoDocumentLines::Add(kPromoDocumentLine& aLine) {
  if (fOwnsLines) throw std::logic_error("kPromoDocumentLines: borrowed line added to an owning list");
  fItems.push_back(&aLine);
}

void kPromoDocumentLines::Clear() {
  // On an owning list this frees the lines, leaving pointers in its views dangling; on a view it
  // only forgets them.
  fItems.clear();
  fOwned.clear();
}

kPromoDocumentLine* kPromoDocumentLines::GetLine(std::string_view aPEId) const {
  for (kPromoDocumentLine* lLine : fItems)
    if (lLine->fPEId == aPEId) return lLine;
  return nullptr;
}

kPromoDocumentLine* kPromoDocumentLines::GetLineById(std::string_view aId) const {
  for (kPromoDocumentLine* lLine : fItems)
    if (lLine->fId == aId) return lLine;
  return nullptr;
}

kPromoDocumentLines kPromoDocumentLines::GetProductsLines(std::string_view aProductCode) const {
  kPromoDocumentLines lView = View();
  for (kPromoDocumentLine* lLine : fItems)
    if (lLine->IsSaleLine() && lLine->fCode == aProductCode) lView.fItems.push_back(lLine);
  return lView;
}

std::vector<TProductLineInfo> kPromoDocumentLines::GetProductsLinesInfo(std::string_view aProductCode) const {
  std::vector<TProductLineInfo> lInfo;
  for (kPromoDocumentLine* lLine : GetProductsLines(aProductCode)) {
    // A net amount of 10 for quantity 4 gives 2.5; the zero test keeps the division from running
    // on quantity 0.
    const Currency lUnitAmount =
        lLine->fQuantity.IsZero()
            ? Currency()
            : Currency::FromFormula(lLine->fNetAmount.AsLongDouble() / lLine->fQuantity.AsLongDouble());
    lInfo.push_back({lLine->fId, lLine->fQuantity, lUnitAmount});
  }
  return lInfo;
}

kPromoDocumentLines kPromoDocumentLines::GetProductTypeLines() const {
  kPromoDocumentLines lView = View();
  for (kPromoDocumentLine* lLine : fItems)
    if (lLine->IsSaleLine()) lView.fItems.push_back(lLine);
  return lView;
}

Currency kPromoDocumentLines::GetTotalAmount() const {
  Currency lTotal;
  for (kPromoDocumentLine* lLine : fItems)
    if (lLine->IsSaleLine()) lTotal += lLine->fNetAmount;
  return lTotal;
}

Currency kPromoDocumentLines::GetTotalQuantity() const {
  Currency lTotal;
  for (kPromoDocumentLine* lLine : fItems)
    if (lLine->IsSaleLine()) lTotal += lLine->fQuantity;
  return lTotal;
}

std::string kPromoDocumentLines::GetCouponBarCodeWithSpecificCouponType(std::string_view aCouponType) const {
  // Without this an empty type would match coupon lines that have an empty fCode.
  if (aCouponType.empty()) return {};
  for (kPromoDocumentLine* lLine : fItems) {
    if (!lLine->IsCouponLine() || lLine->fCode != aCouponType) continue;
    const int lIndex = lLine->fAttributes.IndexOfName("barcode");
    // A matching line without the attribute does not end the search; the next coupon line of the
    // type is tried.
    if (lIndex >= 0) return lLine->fAttributes.ValueFromIndex(static_cast<size_t>(lIndex));
  }
  return {};
}

std::string kPromoDocumentLines::ToString() const {
  std::string lText = "\r\n";
  for (kPromoDocumentLine* lLine : fItems) lText += lLine->ToString() + "\r\n";
  return lText;
}

}  // namespace promoe
