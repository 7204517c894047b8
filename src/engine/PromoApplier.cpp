/*
 * Applies promotions to one document by walking its priority groups and, within each, analysing
 * candidates and then concluding, simulating or skipping them. Control runs from Run through
 * ApplyPriorityGroup to either the one-by-one path or the split path, whose groups come back to
 * ApplyGroup here. The engine works on the same document throughout, so the order in which
 * candidates are concluded matters. A bool travels back up: true means go on, false means choices
 * were added to the document and the walk ends. An analysis can leave tentative use behind, which
 * has to be cleared before another candidate is analysed.
 */
#include "engine/PromoApplier.h"

#include <algorithm>

#include "base/TextUtils.h"
#include "catalogue/PromoEnums.h"
#include "catalogue/kPromoDefinition.h"
#include "document/kPromoDocument.h"
#include "engine/AddPromoToChoose.h"
#include "engine/kAnalyzePromoResult.h"
#include "engine/kConcludePromoResult.h"
#include "engine/kPromoEngine.h"
#include "engine/kPromoSolverItem.h"

namespace promoe {

namespace {

UpperText TypeName(const kPromoDefinition& aDefinition) { return UpperText{EnumName(aDefinition.fPromoType)}; }

// A host choice (any source but the engine's) naming the definition.
bool NamesDefinition(const kPromoDocumentChoice& aChoice, const std::string& aCode) {
  // A choice whose source is "PE" does not match even when its code does. With the choices ("PE",
  // A) and ("X", A), the first is passed over and the second names A.
  return aChoice.fSource != "PE" && aChoice.fPromoDefinition == aCode;
}

}  // namespace

// Keeps references to the engine and the document, so both must outlive this object.
PromoApplier::PromoApplier(const kPromoEngine& aEngine, kPromoDocument& aDocument)
    : DocumentTrace(aEngine, aDocument.fId), fEngine(aEngine), fDocument(aDocument) {}

void PromoApplier::Run(const kPromoSolverItem& aSolverItem) {
  // Takes the groups in the order the list holds them, without sorting; a false from one leaves
  // the remaining groups untouched.
  for (const auto& lSubItem : aSolverItem.fSubItemList)
    if (!ApplyPriorityGroup(*lSubItem)) return;
}

// Picks the path for one group. With choices disabled and three candidates of which none forces a
// choice, the three are handled one by one; if one of them forces a choice, choices count as
// enabled for this group and the split path runs. An empty group answers true on either path.
bool PromoApplier::ApplyPriorityGroup(const kPromoSolverSubItem& aSubItem) {
  const kPromoSolverSub2ItemList& lCandidates = aSubItem.fSub2ItemList;
  TraceDecision("Promos with priority [", aSubItem.fPriority, "] => Number of promos [", lCandidates.size(), "]");
  for (const auto& lItem : lCandidates) TraceCandidate(*lItem, aSubItem.fPriority);
  // Matters only in a group of several: a lone candidate that forces a choice goes to
  // ApplyEachCandidate anyway, which tests the definition's flag itself.
  const bool lForced =
      lCandidates.size() > 1 && std::any_of(lCandidates.begin(), lCandidates.end(),
                                            [](const auto& aItem) { return aItem->fDefinition->fForcePromoChoice; });
  bool lChoices = fEngine.Loader().EnablePromoChoices();
  if (!lChoices && lForced) {
    Trace(
        "Promo Choices not enabled but there are some promos, with same priority, and at least one has Force Promo "
        "Choiche = true");
    // Changes the local copy alone, so the next priority group starts again from the loader's
    // setting.
    lChoices = true;
  }
  if (!lChoices || lCandidates.size() == 1) return ApplyEachCandidate(aSubItem, lChoices);
  return ApplySamePriority(aSubItem, lForced);
}

// Finishes one candidate before analysing the next, so a later analysis works on the document as
// the earlier conclusions left it. A group of several in which one forces a choice is sent to the
// split path, so the branch that simulates and offers is reached only by a lone candidate.
bool PromoApplier::ApplyEachCandidate(const kPromoSolverSubItem& aSubItem, bool aChoices) {
  Trace(aChoices ? "CASE 1: Analize (and conclude if triggerable) the unique promo"
                 : "CASE 1: Promo Choices not enabled");
  for (const auto& lCandidate : aSubItem.fSub2ItemList) {
    const kPromoSolverSub2Item& lItem = *lCandidate;
    const kPromoDefinition& lDefinition = *lItem.fDefinition;
    const std::string& lCode = lDefinition.fCode;
    TraceDecision("CASE 1 => STEP 1 : Analyzing Promo ", lCode, " [P", aSubItem.fPriority, "] Recurvise [",
                  TypeName(lDefinition), "] Cumulative [", FlagText(lDefinition.fCumulateWithOtherPromos),
                  "] Strictly Not Cumulative [", FlagText(lDefinition.fStrictlyNotCumulative),
                  "] CouponTypeUsedToLimitPromo [", lDefinition.fCouponTypeUsedToLimitPromo, "] Usage Limit Rule [",
                  lDefinition.fUsageLimitRule_Code, "] ForcePromoChoice [", FlagText(lDefinition.fForcePromoChoice),
                  "]");
    // The guard avoids building these trace arguments when steps are not traced.
    if (fEngine.TracesSteps()) {
      Trace("Promo applied to this document [", CommaList{fDocument.fPromoAppliedToThisDocument}, "]");
      Trace("Promo Definition Applied [", TracePromosApplied{fDocument.fPromoDefinitionApplied}, "]");
    }
    TraceDocumentChoices();

    const std::unique_ptr<kAnalyzePromoResult> lAnalysis = fEngine.AnalyzePromo(fDocument, lItem);
    bool lStop = false;
    if (!lAnalysis->fPromoTriggerable) {
      TraceDecision("Not applied because promotion ", lCode, " does not satisfy triggers");
    } else {
      Trace("CASE 1 => STEP 2 :Promo ", lCode, " satisfy triggers");
      // The host's choices are looked up only when the definition forces a choice; otherwise
      // lChosen stays false and the first half of the test below lets the promotion through.
      const bool lChosen = lDefinition.fForcePromoChoice && IsChosenByHostCase1(lItem);
      Trace("lPromoChoosed [", FlagText(lChosen), "]");
      if (!lDefinition.fForcePromoChoice || lChosen) {
        Trace(
            "CASE 1 => STEP 2.1 : CASE of 1 promo triggarable AND ForcePromoChoice = false OR the promo is choosed => "
            "conclude the promo");
        fEngine.ConcludePromo(fDocument, lItem, *lAnalysis, /*aSimulateBenefitApplication=*/false,
                              /*aAvoidAddItemToChoose=*/false);
      } else {
        Trace(
            "CASE 1 => STEP 2.1 : CASE of 1 promo triggarable AND ForcePromoChoice = true AND the promo is not "
            "choosed => Try to conclude the promo");
        // Simulates first, so that the host is offered the promotion only if it would really give
        // a benefit.
        const auto lResult = fEngine.ConcludePromo(fDocument, lItem, *lAnalysis, /*aSimulateBenefitApplication=*/true,
                                                   /*aAvoidAddItemToChoose=*/false);
        Trace("Promo [", lCode, "] Conclude Result : BenefitsApplied [", FlagText(lResult->fBenefitsApplied),
              "] BenefitWithDiscount [", FlagText(lResult->fBenefitWithDiscount), "] DiscountAmount [",
              lResult->fDiscountAmount, "]");
        if (lResult->fBenefitsApplied) {
          Trace("Promo [", lCode, "] Benefits applicable => Create the response with promo lists to choose");
          AddPromoToChoose(fDocument, *lResult);
          TraceDecision("BREAK the cycle on promos");
          // The stop is noted rather than returned at once, so that the clearing step below still
          // runs.
          lStop = true;
        } else {
          Trace("Promo [", lCode, "] Benefits NOT applicable => skip it");
        }
      }
    }
    Trace("CASE 1 => STEP 3 :Clear Temp CumulativeData");
    // Runs whether or not the triggers were satisfied, because the tentative use comes from the
    // analysis and not from the conclusion.
    lAnalysis->ClearTempCumulativeData();
    if (lStop) return false;
  }
  return true;
}

// The empty check only adds its own trace line: IsChosenByHost would also answer false for an
// empty list.
bool PromoApplier::IsChosenByHostCase1(const kPromoSolverSub2Item& aItem) {
  Trace("CASE 1 => STEP 2.1 : CASE of Promo with ForcePromoChoice => check PromoChoices Received");
  if (fDocument.fPromoChoices.empty()) {
    Trace("Promo Choosed from customer |-> NONE");
    return false;
  }
  Trace("|-> CASE Promo Choices populated");
  if (!IsChosenByHost(aItem.fDefinition->fCode, "    ")) return false;
  Trace("    |-> lPromoChoosed = true");
  return true;
}

bool PromoApplier::IsChosenByHost(const std::string& aCode, const std::string& aIndent) {
  for (const auto& lChoice : fDocument.fPromoChoices) {
    Trace(aIndent, "|-> Promo Choice [", lChoice->fPromoDefinition, "] Source [", lChoice->fSource, "] vs Promo [",
          aCode, "]");
    if (NamesDefinition(*lChoice, aCode)) return true;
  }
  return false;
}

// Analyses the candidates and snapshots their tentative use, simulates the triggerable ones when
// there are several, then concludes at most one. Example: of three candidates one fails its
// triggers and two simulate discounts of 10 and 6; without a forced choice the 6 is dropped and
// the 10 is concluded for real. With a forced choice both are offered and the answer is false.
bool PromoApplier::ApplyGroup(const Group& aGroup, bool aForced) {
  Trace("CASE 2 => STEP 3 : ANALYZE EACH PROMO OF GROUP");
  // Each analysis sees the lines free of the others' tentative use; its own is kept in its snapshot.
  std::vector<std::unique_ptr<kAnalyzePromoResult>> lTriggerable;
  for (const auto& lItem : aGroup) {
    std::unique_ptr<kAnalyzePromoResult> lAnalysis = fEngine.AnalyzePromo(fDocument, *lItem);
    const std::string& lCode = lItem->fDefinition->fCode;
    // The snapshot must be taken before the clear below, or there would be no tentative use left
    // to restore when this candidate is simulated or concluded.
    lAnalysis->InitBackupTempCumulativeData();
    Trace("Promo [", lCode, "] Backup Temp CumulativeData in Analyze Result");
    lAnalysis->ClearTempCumulativeData();
    // Tested only after the clear, so a candidate that is dropped here leaves nothing behind for
    // the next analysis.
    if (!lAnalysis->fPromoTriggerable) continue;
    Trace("Promo [", lCode, "] satisfy triggers => ADDED to Promo Triggerable list");
    lTriggerable.push_back(std::move(lAnalysis));
  }
  Trace("Number of promo (same priority) triggerable = [", lTriggerable.size(), "]");
  if (lTriggerable.empty()) {
    TraceDecision("CASE 3.3: NO PROMO TRIGGERABLE => GO TO THE NEXT PRIORITY");
    return true;
  }
  // Concludes for real from a stored analysis: its tentative use was cleared after the analysis,
  // so it is put back for the call and cleared again afterwards.
  const auto Conclude = [&](kAnalyzePromoResult& aAnalysis, bool aAvoidAddItemToChoose) {
    aAnalysis.RestoreBackupTempCumulativeData();
    fEngine.ConcludePromo(fDocument, *aAnalysis.fPromoSub2Item, aAnalysis, /*aSimulateBenefitApplication=*/false,
                          aAvoidAddItemToChoose);
    aAnalysis.ClearTempCumulativeData();
  };
  // With a single triggerable candidate there is nothing to compare, so it is concluded without a
  // simulation.
  if (lTriggerable.size() == 1) {
    const std::string& lCode = lTriggerable.front()->fPromoSub2Item->fDefinition->fCode;
    TraceDecision("CASE 3.1: ONLY ONE PROMO TRIGGERABLE => [", lCode, "] => Conclude");
    Conclude(*lTriggerable.front(), false);
    TraceDecision("CASE 3.1: ONLY ONE PROMO TRIGGERABLE => [", lCode, "] => GO TO NEXT PRIORITY (OR GROUP)");
    return true;
  }

  TraceDecision("CASE 3.2: MORE PROMO TRIGGERABLE");
  TraceDecision("CASE 3.2 => STEP 1: CYCLE PROMO AND SIMULATE THE CONCLUSION");
  std::vector<std::unique_ptr<kConcludePromoResult>> lResults;
  for (const auto& lAnalysis : lTriggerable) {
    const std::string& lCode = lAnalysis->fPromoSub2Item->fDefinition->fCode;
    // Only this candidate's snapshot is in place during its simulation; the clear at the end of
    // the loop body removes it, so the candidates do not compete for the same lines.
    lAnalysis->RestoreBackupTempCumulativeData();
    std::unique_ptr<kConcludePromoResult> lResult =
        fEngine.ConcludePromo(fDocument, *lAnalysis->fPromoSub2Item, *lAnalysis, /*aSimulateBenefitApplication=*/true,
                              /*aAvoidAddItemToChoose=*/false);
    if (lResult->fBenefitsApplied) {
      Trace("Promo [", lCode, "] Benefits applicable => Add to the Promo Cloncluded Results");
      lResults.push_back(std::move(lResult));
    } else if (lResult->fItemsToChoose) {
      // A simulation that applied no benefit still counts when it found items to choose; without
      // this branch the promotion could be neither concluded nor offered.
      Trace("Promo [", lCode,
            "] Benefits NOT applicable but there are Items to Choose => Add to the Promo Cloncluded "
            "Results");
      lResults.push_back(std::move(lResult));
    } else {
      Trace("Promo [", lCode, "] Benefits NOT applicable => skip it");
    }
    lAnalysis->ClearTempCumulativeData();
  }
  Trace("Number of promo (same priority) triggerable with benefits suitable (Promo Cloncluded Results) = [",
        lResults.size(), "]");
  // A forced choice keeps the weaker promotions too, so the host can pick among them. The size
  // test also gives KeepBestDiscount the non-empty list it relies on.
  if (aForced)
    TraceDecision(
        "CASE 3.2 => STEP 2: Avoid depure promo no more convenient because at least one promo has ForcePromoChoice");
  else if (lResults.size() > 1)
    KeepBestDiscount(lResults);
  Trace("Number of promo (same priority) triggerable with benefits suitable after check benfits discount amount  = [",
        lResults.size(), "]");

  if (lResults.empty()) {
    TraceDecision("CASE 3.2.3: NO PROMO APPLICABLE (IN THE TRIGGERABLE PROMOS) => GO TO THE NEXT PRIORITY");
    return true;
  }
  if (lResults.size() == 1) {
    kAnalyzePromoResult& lAnalysis = *lResults.front()->fAnalyzePromoResult;
    const std::string& lCode = lAnalysis.fPromoSub2Item->fDefinition->fCode;
    TraceDecision("CASE 3.2.1: ONLY ONE PROMO WITH BEST DISCOUNT => [", lCode, "] => Conclude it");
    // This is the second ConcludePromo call for this analysis, the simulation having passed false
    // for aAvoidAddItemToChoose; it passes true, while CASE 3.1 concludes once and passes false.
    Conclude(lAnalysis, true);
    TraceDecision("CASE 3.2.1: ONLY ONE PROMO WITH BEST DISCOUNT => STOP CYCLE => GO TO NEXT PRIORITY");
    return true;
  }
  TraceDecision(
      "CASE 3.2.2: MORE BENEFITS AVAILABLE (BOTH WITH SAME CONVENIENCE) => Return the possible promos (with "
      "benefits) to the customer => He has to choose one of these");
  TraceDecision("STEP 1: Create the response with promo lists to choose");
  // The offered promotions have only been simulated at this point; none of them is concluded
  // before the walk ends.
  for (const auto& lResult : lResults) AddPromoToChoose(fDocument, *lResult);
  TraceDecision("CASE 3.2.2: BREAK the cycle on promos");
  return false;
}

void PromoApplier::TraceCandidate(const kPromoSolverSub2Item& aItem, int32_t aPriority) {
  const kPromoDefinition& lDefinition = *aItem.fDefinition;
  Trace("       |-> Promo ", lDefinition.fCode, " [P", aPriority, "] Recurvise [", TypeName(lDefinition),
        "] Cumulative [", FlagText(lDefinition.fCumulateWithOtherPromos), "] Strictly Not Cumulative [",
        FlagText(lDefinition.fStrictlyNotCumulative), "] ForcePromoChoice [", FlagText(lDefinition.fForcePromoChoice),
        "] ");
}

// Lists the choices whatever their source, including those NamesDefinition would pass over.
void PromoApplier::TraceDocumentChoices() {
  if (fDocument.fPromoChoices.empty()) {
    Trace("Promo Choosed from customer |-> NONE");
    return;
  }
  Trace("Promo Choosed from customer");
  for (const auto& lChoice : fDocument.fPromoChoices)
    Trace("       |-> Promo Choice Id [", lChoice->fId, "] Source [", lChoice->fSource, "] Definition [",
          lChoice->fPromoDefinition, "] Campaign [", lChoice->fCampaign, "] Promo [", lChoice->fSalesPromo, "]");
}

}  // namespace promoe
