#pragma once

#include <optional>

#include "catalogue/ProductClusterNumber.h"
#include "evaluation/tEvaluationLines.h"

namespace promoe {

class kPromoDocument;
class kPromoDocumentLine;
class kPromoEngine;

// The document's index during an evaluation, else aOwn, made on the document's lines when first needed.
tEvaluationLines& EvaluationLinesOf(const kPromoEngine& aEngine, const kPromoDocument& aDocument,
                                    std::optional<tEvaluationLines>& aOwn);

// The product-cluster test of a line during an evaluation: through the document's index when it has
// one, else asked of the engine's product-cluster index.
bool IsLineInProductCluster(const kPromoEngine& aEngine, const kPromoDocument& aDocument,
                            const kPromoDocumentLine& aLine, tProductClusterNumber aCluster);

}  // namespace promoe
