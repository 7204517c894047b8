#pragma once

#include <string>

#include "base/Currency.h"

namespace promoe {

// One sale line of a product as the price look-ups see it.
struct TProductLineInfo {
  std::string LineId;
  Currency Quantity;
  Currency UnitAmount;

  bool operator==(const TProductLineInfo&) const = default;
};

}  // namespace promoe
