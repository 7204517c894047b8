#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

namespace promoe::sim {

// The prices behind the price function of the views, from "_prices.json": an array of
// {"product": code, "pricegroup": code, "price": number, "startdate": date (optional), "enddate": date (optional)}.
class PriceList {
 public:
  PriceList() = default;
  explicit PriceList(const nlohmann::json& aFile);

  // The price of the product in the price group at the moment: among the entries whose period holds the moment
  // (both ends included, a missing end is open), the one that starts last. Null when none.
  nlohmann::json Find(const std::string& aProductCode, const std::string& aPriceGroupCode,
                      std::optional<int64_t> aMoment) const;

 private:
  struct Entry {
    std::string fProduct;
    std::string fPriceGroup;
    nlohmann::json fPrice;
    std::optional<int64_t> fStart;
    std::optional<int64_t> fEnd;
  };
  std::vector<Entry> fEntries;
};

}  // namespace promoe::sim
