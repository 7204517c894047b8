#pragma once

#include <memory>
#include <string>
#include <vector>

#include "base/Currency.h"

namespace promoe {

// A line that received the benefit of an applied promotion, with the quantity that received it.
class kPromoDocumentLineBenefitInvolved {
 public:
  std::string fLineId;
  Currency fQuantity;
};

// The lines that received the benefit of one applied promotion.
class kPromoDocumentPromoBenefitInvolved {
 public:
  std::string fPromoDefinition;
  std::vector<std::unique_ptr<kPromoDocumentLineBenefitInvolved>> fLines;
};

using kPromoDocumentPromosBenefitInvolved = std::vector<std::unique_ptr<kPromoDocumentPromoBenefitInvolved>>;

}  // namespace promoe
