#pragma once

#include <string>

namespace promoe {

// A readable report of an evaluated PromoDocument (the APPLYPROMO answer), one section per part that
// holds something: the lines (code, description, quantity, unit price, net amount), the discounts on
// lines and on the whole document, the promotion and item choices offered to the customer, the loyalty
// points, coupons, messages, raffle tickets and other benefits, the promotions applied in their order,
// and the totals. Amounts are shown with two decimals; quantities as the document has them. A line's
// description is its attribute "Description" when it has one. Throws std::runtime_error when aAnswer is
// not a PromoDocument.
std::string FormatBasketSummary(const std::string& aTitle, const std::string& aAnswer);

}  // namespace promoe
