#pragma once

#include <map>
#include <string>

#include "base/Currency.h"
#include "document/CodeMap.h"
#include "document/TriggerNumberList.h"

namespace promoe {

// What one promotion takes from one line: quantity, amount, and the 1-based numbers of the promotion's
// triggers that used the line, in order of first use.
struct TCumulativeData {
  Currency Quantity;
  Currency Value;
  TriggerNumberList TriggerNrs;

  bool operator==(const TCumulativeData&) const = default;
};

// Use of a line per promotion definition code. Keys compare exactly; the order of entries carries no meaning.
using kPromoDocumentLineCumulativeData = CodeMap<TCumulativeData>;
// Quantity of a line that received the benefit of each promotion definition code.
using kPromoBenefitLineCumulativeData = std::map<std::string, Currency>;
// Loyalty points earned on a line per loyalty programme code.
using kPromoLineLoyaltyPointsData = std::map<std::string, Currency>;
// Amount of a payment used per promotion definition code.
using kPromoDocumentPaymentCumulativeData = std::map<std::string, Currency>;

}  // namespace promoe
