#pragma once

#include <memory>
#include <pugixml.hpp>
#include <string>

#include "document/DocumentOptions.h"
#include "document/kPromoDocument.h"

namespace promoe {

// Builds the document from the text of one `PromoDocument` element.
//
// aLoadPE false (what the exports pass) drops the discounts and benefits that this engine wrote on an
// earlier evaluation (source "PE"); choices and applied promotions of source "PE" are always dropped.
// With row split on, a line of whole quantity n > 1 becomes n lines "Id|1".."Id|n" of quantity 1 whose
// discounts are split to the cent; with pre-order on, the lines are sorted by unit net amount, highest
// first. Every line's net amount is then recomputed from quantity, price and discounts.
//
// Never returns null. Throws std::runtime_error on text that is not XML, on another root element
// ("Root Node must be PromoDocument"), on a missing required element and on a value that does not convert
// ("Error in processing node Amount as currency.\r\n..."), on a row split that would make more lines
// than fCartLineRowSplitMaxLines and on two lines of one Id (after the split); nothing of the document
// survives a failure.
std::unique_ptr<kPromoDocument> LoadDocument(const std::string& aDocument, bool aLoadPE,
                                             const DocumentOptions& aOptions);
// The same from the `PromoDocument` element of a document already parsed (a request's input is parsed
// once): the element's own name is checked as the root's is above.
std::unique_ptr<kPromoDocument> LoadDocument(pugi::xml_node aElement, bool aLoadPE, const DocumentOptions& aOptions);

}  // namespace promoe
