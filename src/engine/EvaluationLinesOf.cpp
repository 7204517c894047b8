#include "engine/EvaluationLinesOf.h"

#include "document/kPromoDocument.h"
#include "engine/kPromoEngine.h"

namespace promoe {

tEvaluationLines& EvaluationLinesOf(const kPromoEngine& aEngine, const kPromoDocument& aDocument,
                                    std::optional<tEvaluationLines>& aOwn) {
  if (aDocument.fEvaluationLines) return *aDocument.fEvaluationLines;
  return aOwn ? *aOwn : aOwn.emplace(aEngine.ProductClusters(), aEngine.PromoDefinitionList(), aDocument.fLines);
}

bool IsLineInProductCluster(const kPromoEngine& aEngine, const kPromoDocument& aDocument,
                            const kPromoDocumentLine& aLine, const std::string& aClusterCode) {
  if (aDocument.fEvaluationLines) return aDocument.fEvaluationLines->IsInProductCluster(aLine, aClusterCode);
  return aEngine.IsProductInCluster(aLine.fCode, aClusterCode);
}

}  // namespace promoe
