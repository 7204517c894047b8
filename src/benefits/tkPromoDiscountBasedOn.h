#pragma once

#include <cstdint>
#include <string_view>

#include "catalogue/PromoEnums.h"

namespace promoe {

// Price basis written on a discount (its BasedOn text is the declared name).
enum class tkPromoDiscountBasedOn : uint8_t {
  UnitBasePrice = 0,      // written in place of UnitSpecialPrice on a line without a special price
  UnitSpecialPrice = 1,   // what every calculator passes
  SpecificPriceList = 2,  // declared for the document's vocabulary; no calculator writes it
};

template <>
std::string_view EnumName<tkPromoDiscountBasedOn>(tkPromoDiscountBasedOn aValue);

}  // namespace promoe
