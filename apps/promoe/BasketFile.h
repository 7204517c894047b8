#pragma once

#include <string>

namespace promoe {

// Reads a basket file as the library will read it, before OPEN, so that a basket it cannot take is told
// without loading a catalogue first. Throws std::runtime_error naming the file and why: it cannot be read
// (and the system's reason), is not well-formed XML (line and column), holds no PromoDocument, or holds a
// value the library refuses, with the line and column of the basket line it stands in and that line's Id.
void CheckBasketFile(const std::string& aFileName);

}  // namespace promoe
