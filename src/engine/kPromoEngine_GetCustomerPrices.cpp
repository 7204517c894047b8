/*
 * Runs every candidate promotion of the document's store over the document and returns the elapsed
 * timer value. Candidates come from the per-store index made by BuildSolverItemList, so they are
 * met by descending priority and then by code. Each goes to a CustomerPriceAnalyzer, and all of
 * them share the document, one index of its lines and one coupon string. A store missing from the
 * index ends the call early without an error.
 */
#include <exception>
#include <string>

#include "base/TextUtils.h"
#include "base/tZR_Application.h"
#include "catalogue/PromoEnums.h"
#include "catalogue/kPromoDefinition.h"
#include "document/kPromoDocument.h"
#include "engine/CustomerPriceAnalyzer.h"
#include "engine/kPromoEngine.h"
#include "evaluation/EvaluationLines.h"
#include "evaluation/kPromoSolverSub2Item.h"

namespace promoe {

namespace {}  // namespace

int32_t kPromoEngine::GetCustomerPrices(kPromoDocument& aDocument) const {
  Application().StartTimer();
  const auto Trace = [&](const auto&... aParts) { this->Trace(aDocument.fId, aParts...); };
  TraceDecision(aDocument.fId, "Start GetCustomerPrices for Store: ", aDocument.fStore,
                " and Channel: ", aDocument.fChannel);
  const auto lSolverItem = fSolverItemList.find(aDocument.fStore);
  if (lSolverItem == fSolverItemList.end()) {
    TraceDecision(aDocument.fId, "No promo found @Store");
    // The timer is read before the log line is written, so the returned value does not include
    // that writing.
    const int32_t lElapsed = Application().GetTimerValue();
    fLoader->LogElapsed("[" + aDocument.fId + "] GetCustomerPrices Completed");
    return lElapsed;
  }
  // Every product of every candidate asks the same questions of the lines: one index answers them,
  // so that a request costs in proportion to its products, not to their square.
  EvaluationLines lLines(fProductClusterIndex, fPromoDefinitionList, aDocument.fLines);
  // Declared after lLines and therefore destroyed before it, so the scope cannot outlive the index
  // it refers to. Both stand outside the try block and last until the method returns, even after a
  // failure.
  const EvaluationLinesScope lLinesScope(aDocument, lLines);
  // A failure (a platform look-up that raises) ends the evaluation; the discounts given so far are answered.
  try {
    // One string serves the whole run: it is passed by reference to each analysis, so what one
    // candidate writes is visible to the next. Moving it into a loop would lose that.
    std::string lPromoCouponUsed;
    for (const auto& lSubItem : lSolverItem->second->fSubItemList) {
      for (const auto& lItem : lSubItem->fSub2ItemList) {
        const kPromoDefinition& lDefinition = *lItem->fDefinition;
        TraceDecision(aDocument.fId, "Analyzing Promo ", lDefinition.fCode, " [P", lSubItem->fPriority, "] Recurvise [",
                      EnumName(lDefinition.fPromoType), "] Cumulative [",
                      FlagText(lDefinition.fCumulateWithOtherPromos), "] Strictly Not Cumulative [",
                      FlagText(lDefinition.fStrictlyNotCumulative), "] CouponTypeUsedToLimitPromo [",
                      lDefinition.fCouponTypeUsedToLimitPromo, "]");
        // The lists of applied promotions can grow with each candidate, so they are put into trace
        // form only when steps are traced.
        if (TracesSteps()) {
          Trace("Promo applied to this document [", CommaList{aDocument.fPromoAppliedToThisDocument}, "]");
          Trace("Promo Definition Applied [", TracePromosApplied{aDocument.fPromoDefinitionApplied}, "]");
        }
        AnalyzePromoCustomerPrice(aDocument, *lItem, lPromoCouponUsed);
      }
    }
  } catch (const std::exception& lError) {
    // The try block encloses both loops, so a failure in one candidate also skips the candidates
    // after it. The caller sees only the elapsed value; the error goes to the log.
    Log(tZR_MessageType::let_error, aDocument.fId, lError.what());
  } catch (...) {
    Log(tZR_MessageType::let_error, aDocument.fId, "Unknown exception");
  }
  const int32_t lElapsed = Application().GetTimerValue();
  fLoader->LogElapsed("[" + aDocument.fId + "] End GetCustomerPrices");
  return lElapsed;
}

void kPromoEngine::AnalyzePromoCustomerPrice(kPromoDocument& aDocument, const kPromoSolverSub2Item& aItem,
                                             std::string& aPromoCouponUsed) const {
  CustomerPriceAnalyzer(*this, aDocument, aItem, aPromoCouponUsed).Run();
}

}  // namespace promoe
