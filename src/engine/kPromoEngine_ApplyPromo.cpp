/*
 * Applies the catalogue of the document's store to the document and answers the time it took. The
 * store's solver item drives a PromoApplier, and the two Populate steps then list the lines behind
 * what it concluded, so they come after it and are skipped when it throws. A store without a
 * solver item ends the call before any line index is built.
 */
#include <exception>
#include <string>

#include "base/tZR_Application.h"
#include "document/kPromoDocument.h"
#include "engine/PromoApplier.h"
#include "engine/kPromoEngine.h"
#include "evaluation/EvaluationLines.h"

namespace promoe {

int32_t kPromoEngine::ApplyPromo(kPromoDocument& aDocument) const {
  Application().StartTimer();
  TraceDecision(aDocument.fId, "XXXXXXXXXXXXXXXXXXXXXX  Start ApplyPromo for Store: ", aDocument.fStore,
                " and Channel: ", aDocument.fChannel);
  const auto lSolverItem = fSolverItemList.find(aDocument.fStore);
  if (lSolverItem == fSolverItemList.end()) {
    TraceDecision(aDocument.fId, "No promo found @Store");
    const int32_t lElapsed = Application().GetTimerValue();
    fLoader->LogElapsed("[" + aDocument.fId + "] ApplyPromo Completed");
    return lElapsed;
  }
  EvaluationLines lLines(fProductClusterIndex, fPromoDefinitionList, aDocument.fLines);
  // Declared after lLines, so it is destroyed first and the scope never outlasts its index.
  const EvaluationLinesScope lLinesScope(aDocument, lLines);
  // A failure ends the walk but not the call: what was concluded before it stays in the document.
  try {
    PromoApplier(*this, aDocument).Run(*lSolverItem->second);
    TraceDecision(aDocument.fId, "POPULATE Triggers Involved");
    PopulatePromoTriggersInvolved(aDocument);
    TraceDecision(aDocument.fId, "POPULATE Benefits Involved");
    PopulatePromoBenefitsInvolved(aDocument);
  } catch (const std::exception& lError) {
    Log(tZR_MessageType::let_error, aDocument.fId, lError.what());
  } catch (...) {
    Log(tZR_MessageType::let_error, aDocument.fId, "Unknown exception");
  }
  const int32_t lElapsed = Application().GetTimerValue();
  fLoader->LogElapsed("[" + aDocument.fId + "] End ApplyPromo");
  return lElapsed;
}

}  // namespace promoe
