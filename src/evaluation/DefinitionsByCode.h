#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>

#include "catalogue/kPromoDefinition.h"

namespace promoe {

// definition code -> definition; only enabled definitions are ever added. Held by pointer so that
// links, solver items and analysis results keep their addresses for the life of the catalogue.
class DefinitionsByCode : public std::map<std::string, std::unique_ptr<kPromoDefinition>, std::less<>> {
 public:
  // The definition of that code; null when the catalogue does not hold it.
  const kPromoDefinition* Find(std::string_view aCode) const {
    const auto lFound = find(aCode);
    return lFound == end() ? nullptr : lFound->second.get();
  }
};

}  // namespace promoe
