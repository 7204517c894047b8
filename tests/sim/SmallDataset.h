#pragma once

#include <memory>

#include "Dataset.h"

namespace promoe::sim {

// A small platform: three campaigns with their date ranges, three definitions linked to them, stores, products,
// price groups with prices, official price lists with calendars, loyalty customers in a list and a filter
// cluster, usage records and raffle tickets. The moment "now" of the tests is 2026-03-15T10:00:00.000.
std::shared_ptr<const Dataset> SmallDataset();

inline constexpr const char* kSmallDatasetNow = "2026-03-15T10:00:00.000";

}  // namespace promoe::sim
