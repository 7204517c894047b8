/*
 * Turns a price basis into the text stored in a discount's fBasedOn; a value outside the declared
 * ones gives empty text.
 */
#include "benefits/tkPromoDiscountBasedOn.h"

namespace promoe {

template <>
std::string_view EnumName<tkPromoDiscountBasedOn>(tkPromoDiscountBasedOn aValue) {
  switch (aValue) {
    case tkPromoDiscountBasedOn::UnitBasePrice:
      return "UnitBasePrice";
    case tkPromoDiscountBasedOn::UnitSpecialPrice:
      return "UnitSpecialPrice";
    case tkPromoDiscountBasedOn::SpecificPriceList:
      return "SpecificPriceList";
  }
  return "";
}

}  // namespace promoe
