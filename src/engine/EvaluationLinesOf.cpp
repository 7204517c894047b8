#include "engine/EvaluationLinesOf.h"

#include "catalogue/ClusterMembershipIndex.h"
#include "document/kPromoDocument.h"
#include "engine/kPromoEngine.h"

namespace promoe {

EvaluationLines& EvaluationLinesOf(const kPromoEngine& aEngine, const kPromoDocument& aDocument,
                                   std::optional<EvaluationLines>& aOwn) {
  if (aDocument.fEvaluationLines) return *aDocument.fEvaluationLines;
  return aOwn ? *aOwn : aOwn.emplace(aEngine.ProductClusterIndex(), aEngine.PromoDefinitionList(), aDocument.fLines);
}

bool IsLineInProductCluster(const kPromoEngine& aEngine, const kPromoDocument& aDocument,
                            const kPromoDocumentLine& aLine, ProductClusterNumber aCluster) {
  if (aDocument.fEvaluationLines) return aDocument.fEvaluationLines->IsInProductCluster(aLine, aCluster);
  return aEngine.ProductClusterIndex().ClustersOf(aLine.fCode).Contains(aCluster);
}

}  // namespace promoe
