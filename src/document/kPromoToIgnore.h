#pragma once

#include <memory>
#include <string>
#include <vector>

namespace promoe {

// A promotion the host forbids for this transaction; either code may be empty.
class kPromoToIgnore {
 public:
  std::string fPromoDefinition;
  std::string fPromotion;
};

using kPromoToIgnoreList = std::vector<std::unique_ptr<kPromoToIgnore>>;

}  // namespace promoe
