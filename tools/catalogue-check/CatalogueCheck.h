#pragma once

#include <filesystem>

#include "tFinding.h"

namespace promoe::check {

// Checks a catalogue directory (a simulator dataset or a cache directory, see CatalogueContent.h)
// against the records the loader reads (CatalogueSchema):
// - errors: an enumeration member whose text is none of its type's texts (the library reads it as the
//   type's default), a member that must be a list and is not, a day name or date that is none, a date
//   range that ends before it starts, a code that names no campaign, definition, store, product or
//   customer cluster, price group or sales channel of the catalogue, a relation to no record;
// - warnings: a member the loader does not read (likely misspelt), a definition no link offers.
// Throws std::runtime_error when the directory is neither form.
tFindings CheckCatalogue(const std::filesystem::path& aDirectory);

// The number of errors among aFindings.
size_t ErrorCount(const tFindings& aFindings);

}  // namespace promoe::check
