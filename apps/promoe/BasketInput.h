#pragma once

#include <string>

namespace promoe {

// The APPLYPROMO input for a basket file. A file whose root is PromoDocument is wrapped in an
// ApplyPromo element, since the library takes the PromoDocument from under the root; a file that
// is already wrapped goes as it stands. Throws std::runtime_error when the file cannot be read or
// is not well-formed XML.
std::string ReadBasketInput(const std::string& aFileName);

}  // namespace promoe
