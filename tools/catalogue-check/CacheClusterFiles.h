#pragma once

#include <filesystem>

#include "Finding.h"

namespace promoe::check {

// Reads back every cluster file of a cache directory as a start from it would: the code lists of the
// product clusters (kProduct-*.json) and store clusters (kStore-*.txt), the customer and loyalty-customer
// cluster records (kCustomer_C-*.json, kLoyaltyCustomer_C-*.json), through the loader's own file reader
// and cluster reader. Errors for a file that cannot be read or reads otherwise than meant (a quote never
// closed, bytes that are not UTF-8, JSON where codes belong, a cluster record the reader refuses or takes
// as another kind); a warning for a product cluster that lists no product.
void CheckCacheClusterFiles(const std::filesystem::path& aDirectory, Findings& aFindings);

}  // namespace promoe::check
