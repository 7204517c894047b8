#pragma once

#include <string>

namespace promoe::check {

// The catalogue reference of docs/catalogue-reference.md: every record the loader reads, its members
// with their types and meaning, and the texts of every enumeration, written from CatalogueSchema and the
// enumeration tables, so the page says what the code reads.
std::string ReferencePage();

}  // namespace promoe::check
