#pragma once

#include <filesystem>
#include <string>

#include "Finding.h"

namespace promoe::check {

// Checks a catalogue directory (a simulator dataset or a cache directory, see CatalogueContent.h)
// against the records the loader reads (CatalogueSchema):
// - errors: a campaign or definition the library's reader refuses (OPEN fails on it), an enumeration
//   member whose text is none of its type's texts (the library reads it as the type's default), a member
//   that must be a list and is not, a day name or date that is none, a date range that ends before it
//   starts, a code that names no campaign, definition, store, product or customer cluster, price group or
//   sales channel of the catalogue (a product cluster fails the whole load), a definition code two
//   records share, a relation to no record, a cache link that names no record, a cache cluster file
//   that does not read back as meant (CacheClusterFiles.h);
// - warnings: a member the loader does not read (likely misspelt), a number member whose text reads as 0,
//   an "enabled" that is none of Yes, No, Test, a definition without benefits, a percentage outside 0 to
//   100, a quantity trigger that needs no item, a product cluster that lists no product, a price group
//   with no price, a definition no link offers, a store whose campaigns have all ended before aToday
//   ("2027-03-01").
// Throws std::runtime_error when the directory is neither form.
Findings CheckCatalogue(const std::filesystem::path& aDirectory, const std::string& aToday);

// The number of errors among aFindings.
size_t ErrorCount(const Findings& aFindings);

}  // namespace promoe::check
