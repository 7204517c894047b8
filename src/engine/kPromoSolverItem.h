#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>

#include "engine/kPromoSolverSubItem.h"

namespace promoe {

// The promotions that apply in one store, grouped by priority: the per-store index that a transaction
// walks from the highest priority down.
class kPromoSolverItem {
 public:
  explicit kPromoSolverItem(std::string aStore) : fStore(std::move(aStore)) {}

  std::string fStore;
  kPromoSolverSubItemList fSubItemList;
};

// store code -> the store's index; one entry per managed store once built.
class kPromoSolverItemList : public std::map<std::string, std::unique_ptr<kPromoSolverItem>, std::less<>> {};

}  // namespace promoe
