#pragma once

#include <cstdint>

#include "evaluation/kPromoSolverSub2Item.h"

namespace promoe {

// The candidates of one store that share one priority.
class kPromoSolverSubItem {
 public:
  explicit kPromoSolverSubItem(int32_t aPriority) : fPriority(aPriority) {}

  int32_t fPriority;  // the definitions' fPriority
  kPromoSolverSub2ItemList fSub2ItemList;
};

// Owning list of priority groups, in descending priority once built.
using kPromoSolverSubItemList = std::vector<std::unique_ptr<kPromoSolverSubItem>>;

}  // namespace promoe
