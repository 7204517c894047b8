#pragma once

#include <memory>
#include <pugixml.hpp>
#include <string>

#include "base/TextSink.h"
#include "document/kPromoDocument.h"

namespace promoe {

// The customer-prices request and answer (`GetCustomerPricesDocument`), carried by a kPromoDocument with one
// sale line of quantity 1 per product.

// Builds the request from the text of one `GetCustomerPricesDocument` element. A missing `DateTime` or
// `DeliveryDateTime` reads as now. Discounts (of the header and of each product) are read in their short
// form; aLoadPE false drops those whose source is "PE". Every product's net amount is then recomputed from
// its price and the discounts kept: the `NetAmount` sent is not used.
// Throws std::runtime_error on text that is not XML, on another root ("Root Node must be
// GetCustomerPricesDocument"), on a missing `Header`, `LoyaltyCustomer`, `Customer` or `Products`, and on a
// value that does not convert ("Error in processing node UnitBasePrice as currency.\r\n...").
std::unique_ptr<kPromoDocument> LoadGetCustomerPricesDocument(const std::string& aDocument, bool aLoadPE);
// The same from the element of a document already parsed; its name is checked as the root's is.
std::unique_ptr<kPromoDocument> LoadGetCustomerPricesDocument(pugi::xml_node aElement, bool aLoadPE);

// Writes the answer: the header without document discounts or coupon elements, then one `Product` per line
// with all its discounts as they stand (nothing merged). No declaration, no indentation.
std::string SaveGetCustomerPricesDocument(const kPromoDocument& aDocument);
// The same text handed to aAnswer as it is written.
void SaveGetCustomerPricesDocument(const kPromoDocument& aDocument, TextSink& aAnswer);

}  // namespace promoe
