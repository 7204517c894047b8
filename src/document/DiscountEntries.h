#pragma once

#include <cstdint>
#include <pugixml.hpp>

#include "document/kPromoDocumentDiscount.h"

namespace promoe {

// How much of a discount entry a document carries: the customer-prices request sends no price basis.
enum class tkDiscountEntryForm : uint8_t {
  def_Short,           // Id, Campaign, Promo, PromoDefinition, ReasonCode, Description, Source, the three amounts
  def_WithPriceBasis,  // the same with BasedOn, BasedOnSpecificPriceList and BasedOnSpecificPrice
};

// Reads the `Discount` entries of aParent's `Discounts` element (none when it has none) onto the end of
// aDiscounts, in order; aLoadPE false drops those whose source is "PE". Throws std::runtime_error on a
// value that does not convert ("Error in processing node Amount as currency.\r\n...").
void ReadDiscountEntries(pugi::xml_node aParent, bool aLoadPE, tkDiscountEntryForm aForm,
                         kPromoDocumentDiscountList& aDiscounts);

}  // namespace promoe
