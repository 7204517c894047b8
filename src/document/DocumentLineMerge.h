#pragma once

#include <memory>

#include "document/kPromoDocumentLine.h"
#include "document/kPromoDocumentLines.h"

namespace promoe {

// How the writer prepares lines for output without changing the document's own lines.

// A new line with the identity, values, attributes, definition codes, discounts (all fields) and loyalty
// points of aSource, and the same fPEId; its use dictionaries start empty.
std::unique_ptr<kPromoDocumentLine> CloneDocumentLine(const kPromoDocumentLine& aSource);

// New lines, one per input line: the lines of one key (fRefId, or fId when it is empty) become one line
// with that key as fId and fRefId, the type, code, prices, source, attributes and definition codes of the
// first of them, the sums of their quantities, net amounts and loyalty points per programme, and all their
// discounts merged per promotion. Merged lines stand in the order of their first line.
kPromoDocumentLines GetMergedLinesByRefId(const kPromoDocumentLines& aLines);

// Replaces the line's discounts by one discount per merge key (campaign|promo|definition|reason code|
// source|based on), in order of first appearance: a copy of the first discount of the key with the amounts
// and amounts before discount summed, numbered "1", "2", ...
void MergeLineDiscountsByPromoDefinition(kPromoDocumentLine& aLine);

}  // namespace promoe
