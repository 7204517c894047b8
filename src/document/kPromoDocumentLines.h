#pragma once

#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "base/Currency.h"
#include "document/TProductLineInfo.h"
#include "document/kPromoDocumentLine.h"

namespace promoe {

// Lines in document order. A list either owns its lines (the document's list, made by the default
// constructor) or is a view on lines owned elsewhere (made by View or returned by a look-up); freeing a
// view leaves the lines alone. A view must not outlive the list that owns its lines.
// Look-ups never change a line, but they hand out lines that the caller may change.
class kPromoDocumentLines {
 public:
  using const_iterator = std::vector<kPromoDocumentLine*>::const_iterator;

  kPromoDocumentLines() = default;
  // An empty view.
  static kPromoDocumentLines View();
  // A view holding the lines of aSource in order; an empty view when aSource is none.
  static kPromoDocumentLines View(const kPromoDocumentLines* aSource);
  // A view holding those lines in order.
  static kPromoDocumentLines View(std::span<kPromoDocumentLine* const> aLines);

  kPromoDocumentLines(kPromoDocumentLines&&) noexcept = default;
  kPromoDocumentLines& operator=(kPromoDocumentLines&&) noexcept = default;
  kPromoDocumentLines(const kPromoDocumentLines&) = delete;
  kPromoDocumentLines& operator=(const kPromoDocumentLines&) = delete;

  bool OwnsLines() const { return fOwnsLines; }
  // Appends a line to an owning list; throws std::logic_error on a view.
  kPromoDocumentLine& Add(std::unique_ptr<kPromoDocumentLine> aLine);
  // Appends a borrowed line to a view; throws std::logic_error on an owning list.
  void Add(kPromoDocumentLine& aLine);
  void Reserve(size_t aCount) { fItems.reserve(aCount); }
  void Clear();

  size_t Count() const { return fItems.size(); }
  bool Empty() const { return fItems.empty(); }
  kPromoDocumentLine& operator[](size_t aIndex) const { return *fItems.at(aIndex); }
  const_iterator begin() const { return fItems.begin(); }
  const_iterator end() const { return fItems.end(); }

  // First line with that fPEId; nullptr when absent.
  kPromoDocumentLine* GetLine(std::string_view aPEId) const;
  // First line with that fId; nullptr when absent.
  kPromoDocumentLine* GetLineById(std::string_view aId) const;
  // View of the sale lines whose fCode equals aProductCode exactly.
  kPromoDocumentLines GetProductsLines(std::string_view aProductCode) const;
  // The same lines as identifier, quantity and unit net amount (net amount / quantity, four decimals;
  // 0 for a line of quantity 0).
  std::vector<TProductLineInfo> GetProductsLinesInfo(std::string_view aProductCode) const;
  // View of all sale lines.
  kPromoDocumentLines GetProductTypeLines() const;
  // Sum of fNetAmount over the sale lines.
  Currency GetTotalAmount() const;
  // Sum of fQuantity over the sale lines.
  Currency GetTotalQuantity() const;
  // Value of the "barcode" attribute of the first coupon line of that coupon type that has one; empty when
  // aCouponType is empty or no line qualifies.
  std::string GetCouponBarCodeWithSpecificCouponType(std::string_view aCouponType) const;

  // "\r\n", then each line's ToString followed by "\r\n".
  std::string ToString() const;

 private:
  std::vector<kPromoDocumentLine*> fItems;                  // document order
  std::vector<std::unique_ptr<kPromoDocumentLine>> fOwned;  // empty for a view
  bool fOwnsLines = true;
};

}  // namespace promoe
