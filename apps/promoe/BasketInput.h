#pragma once

#include <nlohmann/json.hpp>
#include <string>

namespace promoe {

// The basket the simulator page sends, as the input of APPLYPROMO: either a whole document the person
// pasted ("document": a PromoDocument, bare or in its ApplyPromo wrapper), or the fields of the form:
//
//   {"store": "S001", "channel": "STORE", "language": "en", "dateTime": "2026-03-14T10:42",
//    "loyaltyCustomer": "LC-0004711", "customer": "", "payment": "CARD",
//    "lines": [{"code": "100231", "description": "Whole milk 1 l", "quantity": "6", "unitPrice": "1.09"}]}
//
// Each line's net amount is its quantity times its unit price; a payment, when named, pays them all. Texts
// go into the document through the XML writer, so no field can add elements of its own. Throws
// std::invalid_argument with a message that names the field and its value ("line 2 (100231): quantity 'six'
// is not a number"), or the line and column of a pasted document that is not well-formed.
std::string BasketInputFromJson(const nlohmann::json& aBasket, const std::string& aTransactionId);

// The store the input's document names.
std::string StoreOfInput(const std::string& aInput);

}  // namespace promoe
