#pragma once

#include <nlohmann/json.hpp>
#include <string>

namespace promoe {

// The receipt of an evaluated PromoDocument (APPLYPROMO's answer) as the simulator page shows it:
//
//   lines[]            {id, code, description, quantity, unitPrice, before, net,
//                       steps[]: {promotion, description, discount, after}}: the line's amount before any
//                      discount, then after each of its discounts in the order they were given
//   documentDiscounts[] {promotion, description, amount}: discounts on the whole basket
//   promotionsApplied[] {order, promotion, source, discount, amountBeforeDiscount, usageLimitRule}
//   benefits[]         {kind (points, coupon, message, raffle, other), type, promotion, details[] {name, value}}
//   promotionChoices[] {promotion, campaign, totalDiscount}
//   itemChoices[]      {promotion, type, items, price, amount, percentage, choices[]}
//   totals             {before, discounts, net}
//
// Amounts are rounded to cents for display ("2.40"); the answer document keeps its four decimals. A
// discount of the till names no promotion: its reason code stands in brackets instead ("(DAMAGED)").
// Throws std::runtime_error when the answer is not a PromoDocument or holds an amount that is none.
nlohmann::ordered_json ReceiptFromAnswer(const std::string& aAnswer);

}  // namespace promoe
