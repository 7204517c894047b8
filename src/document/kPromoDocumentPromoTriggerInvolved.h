#pragma once

#include <memory>
#include <string>
#include <vector>

#include "base/Currency.h"

namespace promoe {

// A line that triggered an applied promotion, with the quantity and amount it gave.
class kPromoDocumentLineTriggerInvolved {
 public:
  std::string fLineId;
  Currency fQuantity;
  Currency fValue;
};

// The lines that triggered one applied promotion.
class kPromoDocumentPromoTriggerInvolved {
 public:
  std::string fPromoDefinition;
  std::vector<std::unique_ptr<kPromoDocumentLineTriggerInvolved>> fTriggers;
};

using kPromoDocumentPromosTriggerInvolved = std::vector<std::unique_ptr<kPromoDocumentPromoTriggerInvolved>>;

}  // namespace promoe
