#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "base/Currency.h"

namespace promoe {

// A promotion applied to the document, with its amounts and what its usage limit still allows.
class kPromoDocumentPromoApplied {
 public:
  int32_t fOrder = 0;  // rank of application
  std::string fSource = "PE";
  std::string fPromoDefinition;
  Currency fDiscountAmount;
  Currency fAmountBeforeDiscount;
  std::string fUsageLimitRule;
  std::string fUsageLimitRuleCouponType;
  std::string fUsageLimitRuleCouponBarCode;
  Currency fRemainingDiscountAmount;
  Currency fRemainingAmountBeforeDiscount;
};

using kPromoDocumentPromosApplied = std::vector<std::unique_ptr<kPromoDocumentPromoApplied>>;

// A piece of a trace line, written straight into the line: per entry " PROMO [code] Source [src] Discount
// Amount [a] Amount Before Discount [b]; ".
struct TracePromosApplied {
  const kPromoDocumentPromosApplied& fList;
};
void AppendTraceText(std::string& aOut, const TracePromosApplied& aPart);

}  // namespace promoe
