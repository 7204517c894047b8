#pragma once

#include <memory>
#include <pugixml.hpp>
#include <string>

#include "base/TextSink.h"
#include "document/kGetCustomerPromoDocument.h"

namespace promoe {

// The customer-promotions request and answer (`GetCustomerPromoDocument`).

// Builds the request from the text of one `GetCustomerPromoDocument` element. A missing `DateTime` or
// `DeliveryDateTime` reads as now; `Count` and `RemainingNr` of the lines read leniently (0 when not an
// integer). aLoadPE is taken for symmetry with the other readers: nothing of this request has a source.
// Throws std::runtime_error on text that is not XML, on another root ("Root Node must be
// GetCustomerPromoDocument"), on a missing `Header`, `LoyaltyCustomer`, `Customer` or `Lines`, and on a
// value that does not convert ("Error in processing node ApplyLimit as boolean.\r\n...").
std::unique_ptr<kGetCustomerPromoDocument> LoadGetCustomerPromosDocument(const std::string& aDocument, bool aLoadPE);
// The same from the element of a document already parsed; its name is checked as the root's is.
std::unique_ptr<kGetCustomerPromoDocument> LoadGetCustomerPromosDocument(pugi::xml_node aElement, bool aLoadPE);

// Writes the answer: the header with the coupon elements, then one `Line` per promotion available, every
// element written even when empty. No declaration, no indentation.
std::string SaveGetCustomerPromosDocument(const kGetCustomerPromoDocument& aDocument);
// The same text handed to aAnswer as it is written.
void SaveGetCustomerPromosDocument(const kGetCustomerPromoDocument& aDocument, TextSink& aAnswer);

}  // namespace promoe
