#pragma once

#include <string>

#include "base/TextSink.h"
#include "document/DocumentOptions.h"
#include "document/kPromoDocument.h"

namespace promoe {

// Writes the evaluated document as one `PromoDocument` element: no declaration, no indentation, every
// element present (empty ones in the short form) and every list container written even when empty.
// Each written line carries its discounts merged per promotion. With row split on, the units of one input
// line are written back as that one line. The document itself is not changed.
// Throws std::runtime_error when the text cannot be produced.
std::string SaveDocument(const kPromoDocument& aDocument, const DocumentOptions& aOptions);
// The same text handed to aAnswer as it is written.
void SaveDocument(const kPromoDocument& aDocument, const DocumentOptions& aOptions, TextSink& aAnswer);

}  // namespace promoe
