#pragma once

#include <optional>

#include "catalogue/ProductClusterNumber.h"
#include "evaluation/EvaluationLines.h"

namespace promoe {

class kPromoDocument;
class kPromoDocumentLine;
class kPromoEngine;

// The document's index during an evaluation, else aOwn, made on the document's lines when first needed.
EvaluationLines& EvaluationLinesOf(const kPromoEngine& aEngine, const kPromoDocument& aDocument,
                                   std::optional<EvaluationLines>& aOwn);

// The product-cluster test of a line during an evaluation: through the document's index when it has
// one, else asked of the engine's product-cluster index.
bool IsLineInProductCluster(const kPromoEngine& aEngine, const kPromoDocument& aDocument,
                            const kPromoDocumentLine& aLine, ProductClusterNumber aCluster);

}  // namespace promoe
