#pragma once

#include <string>

namespace promoe {

// A readable table of an evaluated PromoDocument (the APPLYPROMO answer): its lines (code,
// description, quantity, unit price, net amount), the discounts on lines and on the whole
// document, the host's and the engine's benefits, and the totals. A line's description is its
// attribute "Description" when it has one. Throws std::runtime_error when aAnswer is not a
// PromoDocument.
std::string FormatBasketSummary(const std::string& aTitle, const std::string& aAnswer);

}  // namespace promoe
