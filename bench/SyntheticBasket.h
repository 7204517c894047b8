#pragma once

#include <string>

#include "SyntheticCatalogue.h"

namespace promoe::bench {

// A PromoDocument of aLines lines for aStore: sale lines over the synthetic products (quantities
// 1 to 3, prices 1.49 to 12.49), one coupon line of the synthetic coupon type once the basket has
// ten lines, and the whole amount paid with the synthetic tender.
std::string MakeSyntheticBasket(const std::string& aStore, int aLines, const SyntheticShape& aShape = kTableShape);

// The basket wrapped as a host sends it to APPLYPROMO.
std::string MakeApplyPromoInput(const std::string& aStore, int aLines, const SyntheticShape& aShape = kTableShape);

}  // namespace promoe::bench
