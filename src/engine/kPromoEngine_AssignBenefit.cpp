/*
 * Gives one benefit of a promotion to a document: picks the lines it acts on, picks the lines that
 * carry its discount, and hands both to a kPromoBenefitManager. BenefitLineChooser does the
 * picking and AssignBenefit drives it. CandidateLines has to run first, because it sets the flag
 * by which TransactionLines and OtherLines decide whether the index's ready lists may stand in for
 * a walk. The benefit's target selects one of three line methods, and LinesToApplyDiscount then
 * works from that answer and the trigger lines. The manager's totals are finally merged into the
 * caller's result, if there is one.
 */
#include <map>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "base/TextUtils.h"
#include "benefits/kPromoBenefitManager.h"
#include "catalogue/PromoEnums.h"
#include "catalogue/kPromoDefinition.h"
#include "document/kPromoDocument.h"
#include "engine/EvaluationLinesOf.h"
#include "engine/UseTrackingText.h"
#include "engine/kConcludePromoResult.h"
#include "engine/kPromoEngine.h"
#include "evaluation/EvaluationLines.h"
#include "evaluation/LineUseTracking.h"
#include "evaluation/PromoEnabledLines.h"
#include "evaluation/kPromoSolverSub2Item.h"

namespace promoe {

namespace {

// "Product [code] NetAmount [n] Quantity [q] TempCumulativeData [use]", the tail of the trace lines
// about a line considered as a benefit line or as a line to carry the discount.
struct LineWithTempUse {
  const kPromoDocumentLine& fLine;
};

void AppendTraceText(std::string& aOut, const LineWithTempUse& aPart) {
  const kPromoDocumentLine& lLine = aPart.fLine;
  AppendTraceParts(aOut, "Product [", lLine.fCode, "] NetAmount [", lLine.fNetAmount, "] Quantity [", lLine.fQuantity,
                   "] TempCumulativeData [", TraceCumulativeData{lLine.fTempCumulativeData}, "]");
}

// Either measure is enough: a line with trigger quantity 0 and trigger amount 5.00 counts as used,
// and a line with both at zero does not.
bool HasTriggerUse(const kPromoDocumentLine& aLine, const kPromoDefinition& aDefinition) {
  return GetLineTriggerQty(aLine, aDefinition) > Currency() || GetLineTriggerAmount(aLine, aDefinition) > Currency();
}

// Chooses the lines one benefit acts on and the lines that carry its discount, tracing each decision.
class BenefitLineChooser {
 public:
  BenefitLineChooser(const kPromoEngine& aEngine, const kPromoDocument& aDocument, const kPromoDefinition& aDefinition,
                     const kPromoBenefit& aBenefit)
      : fEngine(aEngine), fDocument(aDocument), fDefinition(aDefinition), fBenefit(aBenefit) {}

  template <class... T>
  void Trace(const T&... aParts) const {
    fEngine.Trace(fDocument.fId, aParts...);
  }

  // The lines the promotion may give benefits on; with the cumulative logic on benefits, without the
  // lines whose benefits conflict with it.
  // The answer stays valid until the next call.
  std::span<kPromoDocumentLine* const> CandidateLines(bool& aPromoOnSelectedLines) {
    EvaluationLines& lIndex = EvaluationLinesOf(fEngine, fDocument, fOwnLines);
    const EvaluationLines::EnabledLineSet& lEnabled = lIndex.EnabledLines(fDefinition);
    // Set before any return, so the caller can rely on it even when the answer below is an empty
    // span.
    aPromoOnSelectedLines = lEnabled.fOnSelectedLines;
    // Without the cumulative logic on benefits nothing is filtered out, so the candidates are
    // exactly the definition's enabled lines. TransactionLines and OtherLines rely on this flag to
    // take lists straight from the index.
    fCandidatesAreEnabledLines = !fEngine.Loader().CumulativeLogicOnBenefit();
    if (fCandidatesAreEnabledLines) return lEnabled.fLines;
    // A benefit on the trigger lines reads no other line: below the step trace nothing would see the
    // filter, whose walk over every line of a request of many products would cost it once per product.
    if (fBenefit.fTarget == tkPromoBenefitTarget::Triggers && !fEngine.TracesSteps()) return {};
    Trace("AssignBenefit : Document Lines Befor Cumulative Benefits filter");
    TraceBenefitUse(lEnabled.fLines);
    // Kept in a member because the answer is a span over it; a local vector would be gone when the
    // caller reads the lines.
    fBenefitEnabledLines = GetPromoEnabledBenefitLines(lEnabled.fLines, fDefinition, lIndex);
    Trace("AssignBenefit : Document Lines After Cumulative Benefits filter");
    TraceBenefitUse(fBenefitEnabledLines);
    return fBenefitEnabledLines;
  }

  // Keeps the sale lines among the candidates. Once the cumulative filter has run, the index's
  // list could still hold lines that the filter removed, so the candidates have to be walked one
  // by one. The step trace also forces the walk, since it reports the decision on each line.
  kPromoDocumentLines TransactionLines(std::span<kPromoDocumentLine* const> aCandidateLines) {
    // Below the step trace the sale lines among the definition's enabled lines are the index's own list.
    if (fCandidatesAreEnabledLines && !fEngine.TracesSteps())
      return kPromoDocumentLines::View(EvaluationLinesOf(fEngine, fDocument, fOwnLines).EnabledSaleLines(fDefinition));
    Trace("aPromoBenefit.Target [Transaction] aAlwaysTriggerLines [0] Remove not product lines");
    kPromoDocumentLines lLines = kPromoDocumentLines::View();
    lLines.Reserve(aCandidateLines.size());
    for (kPromoDocumentLine* lLine : aCandidateLines) {
      Trace("   | -> Document Line [", lLine->fId, "] Type [", lLine->Type(), "] ", LineWithTempUse{*lLine});
      if (!lLine->IsSaleLine()) {
        Trace("   | -> IGNORED (line type <> product)");
        continue;
      }
      Trace("   | -> ADDED");
      lLines.Add(*lLine);
    }
    return lLines;
  }

  // Starts from the trigger lines of the conclusion and not from the candidates, so the cumulative
  // filter on benefits has no effect here. A line must pass three tests in turn: it is a sale
  // line, it has trigger use for this definition, and it fits the target cluster. Of three sale
  // lines with trigger quantities 2, 0 and 1 and no trigger amounts, the second is dropped before
  // its cluster is looked at.
  kPromoDocumentLines TriggerLines(const kPromoDocumentLines& aTriggerLines) const {
    Trace(
        "Remove from triggers the line excluded or consider in the trigger only the line included in the product "
        "cluster => Rule [",
        UpperText{EnumName(fBenefit.fSelectRule)}, "] TargerProductCluster_Code [", fBenefit.fTargetProductCluster_Code,
        "]");
    kPromoDocumentLines lLines = kPromoDocumentLines::View();
    lLines.Reserve(aTriggerLines.Count());
    for (kPromoDocumentLine* lLine : aTriggerLines) {
      Trace("   | -> Trigger Line [", lLine->fId, "] Type [", lLine->Type(), "] ", LineWithTempUse{*lLine});
      if (!lLine->IsSaleLine()) {
        Trace("   | -> IGNORED (line type <> product)");
        continue;
      }
      if (!HasTriggerUse(*lLine, fDefinition)) {
        Trace("   | -> IGNORED (lines has not trigger quantity)");
        continue;
      }
      // An empty target cluster code puts no restriction on the trigger lines, whichever select
      // rule the benefit has.
      if (!fBenefit.fTargetProductCluster_Code.empty() && !MatchesTargetCluster(*lLine)) {
        Trace("   | -> IGNORED");
        continue;
      }
      Trace("   | -> ADDED");
      lLines.Add(*lLine);
    }
    return lLines;
  }

  // Answers the candidate sale lines that fit the benefit's target cluster under its select rule.
  // Trigger lines are not left out here: a line that triggered the promotion is answered too when
  // it is a candidate and fits.
  kPromoDocumentLines OtherLines(std::span<kPromoDocumentLine* const> aCandidateLines) {
    kPromoDocumentLines lLines = kPromoDocumentLines::View();
    // The index lists the lines inside a cluster, which answers the Included rule alone; any other
    // rule needs the lines outside it and takes the walk below. Neither path traces single lines,
    // so the shortcut does not depend on the trace level as the one in TransactionLines does.
    if (fCandidatesAreEnabledLines && fBenefit.fSelectRule == tkPromoSelectRule::Included) {
      const std::vector<kPromoDocumentLine*>& lInCluster =
          EvaluationLinesOf(fEngine, fDocument, fOwnLines)
              .EnabledSaleLinesInCluster(fDefinition, fBenefit.fTargetProductClusterNumber);
      lLines.Reserve(lInCluster.size());
      for (kPromoDocumentLine* lLine : lInCluster) lLines.Add(*lLine);
      return lLines;
    }
    for (kPromoDocumentLine* lLine : aCandidateLines)
      if (lLine->IsSaleLine() && MatchesTargetCluster(*lLine)) lLines.Add(*lLine);
    return lLines;
  }

  // The benefit lines themselves, or aOwn filled with the lines chosen.
  const kPromoDocumentLines& LinesToApplyDiscount(const kPromoDocumentLines& aBenefitLines,
                                                  const kPromoDocumentLines& aTriggerLines,
                                                  kPromoDocumentLines& aOwn) const {
    // The answer refers either to aBenefitLines or to aOwn, so the caller must keep both alive
    // while it uses the answer. With OnlyOnBenefitLines aOwn stays untouched.
    kPromoDocumentLines& lLines = aOwn;
    switch (fBenefit.fDiscountSplitType) {
      case tkDiscountSplitType::OnlyOnBenefitLines:
        Trace("PromoBenefit.DiscountSplitType [OnlyOnBenefitLines] lLinesToApplyDiscount = Benefit Lines");
        return aBenefitLines;
      case tkDiscountSplitType::OnlyOnTriggerLines:
        Trace("PromoBenefit.DiscountSplitType [OnlyOnTriggerLines] lLinesToApplyDiscount = Trigger Lines");
        lLines.Reserve(aTriggerLines.Count());
        AddTriggerLinesWithUse(aTriggerLines, lLines);
        return lLines;
      case tkDiscountSplitType::BothOnTriggerAndBenefitLines:
        Trace(
            "PromoBenefit.DiscountSplitType [BothOnTriggerAndBenefitLines] lLinesToApplyDiscount = Trigger Lines + "
            "Benefit Lines");
        lLines.Reserve(aTriggerLines.Count() + aBenefitLines.Count());
        AddTriggerLinesWithUse(aTriggerLines, lLines);
        for (kPromoDocumentLine* lLine : aBenefitLines) {
          Trace(" -> Check Benefit Line :  [", lLine->fId, "] ", LineWithTempUse{*lLine});
          if (lLines.GetLineById(lLine->fId)) {
            Trace("      -> Avoid Add Benefit Line (already present)");
            continue;
          }
          Trace("      -> Add Benefit Line");
          lLines.Add(*lLine);
        }
        return lLines;
    }
    // Reached only by a split type outside the three cases; aOwn is then answered as it came in,
    // with no line added.
    return lLines;
  }

 private:
  // True when membership and rule agree. Under Included, a line in the cluster compares true with
  // true and fits; under any other rule the right side is false, so a line in the cluster fails
  // and one outside it fits.
  bool MatchesTargetCluster(const kPromoDocumentLine& aLine) const {
    const bool lInCluster = IsLineInProductCluster(fEngine, fDocument, aLine, fBenefit.fTargetProductClusterNumber);
    return lInCluster == (fBenefit.fSelectRule == tkPromoSelectRule::Included);
  }

  // Adds the sale lines with trigger use, without looking at the benefit's target cluster. A
  // discount can therefore be carried by a trigger line that TriggerLines left out of the benefit
  // lines.
  void AddTriggerLinesWithUse(const kPromoDocumentLines& aTriggerLines, kPromoDocumentLines& aLines) const {
    for (kPromoDocumentLine* lLine : aTriggerLines) {
      if (!lLine->IsSaleLine()) continue;
      Trace(" -> Check Trigger Line :  [", lLine->fId, "] ", LineWithTempUse{*lLine});
      if (!HasTriggerUse(*lLine, fDefinition)) {
        Trace(" -> AVOID Add To lLinesToApplyDiscount (lines has not trigger quantity)");
        continue;
      }
      Trace(" -> ADD To lLinesToApplyDiscount");
      aLines.Add(*lLine);
    }
  }

  void TraceBenefitUse(std::span<kPromoDocumentLine* const> aLines) const {
    for (const kPromoDocumentLine* lLine : aLines)
      Trace("|-> Line [", lLine->fId, "] Product [", lLine->fCode, "] NetAmount [", lLine->fNetAmount, "] Quantity [",
            lLine->fQuantity, "] BenefitCumulativeData ", TraceBenefitCumulativeData{lLine->fBenefitCumulativeData});
  }

  // Borrowed from the call that built the chooser, which must not outlive them.
  const kPromoEngine& fEngine;
  const kPromoDocument& fDocument;
  const kPromoDefinition& fDefinition;
  const kPromoBenefit& fBenefit;
  std::optional<EvaluationLines> fOwnLines;  // the index of a benefit given outside an evaluation
  // Storage behind the answer of CandidateLines when the cumulative filter ran; the next filtered
  // call replaces it.
  std::vector<kPromoDocumentLine*> fBenefitEnabledLines;
  bool fCandidatesAreEnabledLines = false;  // CandidateLines answered the definition's enabled lines
};

}  // namespace

bool kPromoEngine::AssignBenefit(const kPromoSolverSub2Item& aItem, const kPromoBenefit& aPromoBenefit,
                                 int32_t aPromoCount, const std::map<std::string, int32_t>& aPromoCountByProduct,
                                 kPromoDocument& aDocument, const kPromoDocumentLines& aTriggerLines,
                                 bool aSimulateBenefitApplication, kConcludePromoResult* aConcludePromoResult,
                                 Currency aGroupByMostLessExpensiveLinesCount, const std::string& aTriggerCouponBarcode,
                                 tZR_PromoUsageLimit* aPromoUsageLimit, bool aAvoidAddItemToChoose) const {
  const kPromoDefinition& lDefinition = *aItem.fDefinition;
  const std::string& lCode = lDefinition.fCode;
  // Lives until the method ends, because the candidate lines may point into its filtered list or
  // into the index it owns.
  BenefitLineChooser lChooser(*this, aDocument, lDefinition, aPromoBenefit);
  const auto Trace = [&](const auto&... aParts) { lChooser.Trace(aParts...); };

  bool lPromoOnSelectedLines = false;
  // Called for every target, including Triggers, whose line method does not read the candidates:
  // the call also sets the flag that the other line methods depend on.
  const std::span<kPromoDocumentLine* const> lCandidateLines = lChooser.CandidateLines(lPromoOnSelectedLines);
  kPromoDocumentLines lBenefitLines = kPromoDocumentLines::View();
  switch (aPromoBenefit.fTarget) {
    case tkPromoBenefitTarget::Transaction:
      lBenefitLines = lChooser.TransactionLines(lCandidateLines);
      break;
    case tkPromoBenefitTarget::Triggers:
      lBenefitLines = lChooser.TriggerLines(aTriggerLines);
      break;
    case tkPromoBenefitTarget::Others: {
      lBenefitLines = lChooser.OtherLines(lCandidateLines);
      Trace("CHECK RETURN REQUEST2 aPromoBenefit.ReturnRequest [", FlagText(aPromoBenefit.fReturnRequest),
            "] lLines.Count [", lBenefitLines.Count(), "] lPromoOnSelectedLines [", FlagText(lPromoOnSelectedLines),
            "] aPromoBenefit.SelectRule [", UpperText{EnumName(aPromoBenefit.fSelectRule)},
            "] aSimulateBenefitApplication [", FlagText(aSimulateBenefitApplication), "] aAvoidAddItemToChoose [",
            FlagText(aAvoidAddItemToChoose), "]");
      // Products are offered only when the document holds no fitting line, the promotion is not
      // tied to selected lines, the benefit asks for it and the caller allows it. The rule must be
      // Included, since the offer is the cluster's own product list: with a cluster of A and B and
      // neither among the candidates, A and B are offered.
      if (lBenefitLines.Empty() && !lPromoOnSelectedLines && aPromoBenefit.fReturnRequest &&
          aPromoBenefit.fSelectRule == tkPromoSelectRule::Included && !aAvoidAddItemToChoose) {
        const std::string& lCluster = aPromoBenefit.fTargetProductCluster_Code;
        Trace("Get product in cluster [", lCluster, "]");
        if (const auto lProducts = fProductClusters.find(lCluster); lProducts != fProductClusters.end()) {
          Trace("ADDITEMSTOCHOOSE [", lCode, "] Benefit Type [", UpperText{EnumName(aPromoBenefit.fType)},
                "] aPromoCount [", aPromoCount, "] aPromoBenefit.NrItems [", aPromoBenefit.fNrItems,
                "] aPromoBenefit.Amount [", aPromoBenefit.fAmount, "] aPromoBenefit.Percentage [",
                aPromoBenefit.fPercentage, "] Product List [", CommaList{lProducts->second}, "]");
          // Separate from the manager that applies the benefit below, so nothing this one gathers
          // enters the totals read there.
          kPromoBenefitManager lManager(*this);
          lManager.AddItemsToChoose(aItem, aPromoBenefit, aPromoCount, aDocument, lProducts->second);
        }
        if (aConcludePromoResult) aConcludePromoResult->fItemsToChoose = true;
      }
      break;
    }
  }
  kPromoDocumentLines lChosenToApplyDiscount = kPromoDocumentLines::View();
  // Binds to one of two locals declared above it, so it stays valid through ApplyBenefit, and the
  // benefit lines are not copied when they carry the discount themselves.
  const kPromoDocumentLines& lLinesToApplyDiscount =
      lChooser.LinesToApplyDiscount(lBenefitLines, aTriggerLines, lChosenToApplyDiscount);

  kPromoBenefitManager lManager(*this);
  // Runs even when no benefit line was found or products were just offered; whether the benefit
  // counts as applied is the manager's answer alone. The counts by product go along for the
  // Triggers target, and other targets pass null.
  const bool lApplied = lManager.ApplyBenefit(
      aItem, aPromoBenefit, aPromoCount,
      aPromoBenefit.fTarget == tkPromoBenefitTarget::Triggers ? &aPromoCountByProduct : nullptr, aDocument,
      lBenefitLines, &lLinesToApplyDiscount, fProductClusters, aSimulateBenefitApplication,
      aGroupByMostLessExpensiveLinesCount, aTriggerCouponBarcode, aPromoUsageLimit);
  TraceDecision(aDocument.fId, "AssignBenefit on Promotion [", lCode, "], Benefit [", aPromoBenefit.fReceiptDescription,
                "] Return => Total Discount Amount [", lManager.TotalDiscountAmount(),
                "] Total Discount Amount Before Discount [", lManager.TotalAmountBeforeDiscount(),
                "]  BenefitWithDiscount [", FlagText(lManager.BenefitWithDiscount()), "]");

  if (aConcludePromoResult) {
    kConcludePromoResult& lResult = *aConcludePromoResult;
    for (const auto& lDiscount : lManager.SimulationDiscounts()) lResult.AddResultDiscount(*lDiscount);
    for (const auto& lBenefit : lManager.SimulationBenefits()) lResult.AddResultBenefit(*lBenefit);
    // Added and not assigned, so that one result can gather several benefits: two calls giving
    // discounts of 3.00 and 2.00 leave 5.00.
    lResult.fDiscountAmount += lManager.TotalDiscountAmount();
    lResult.fAmountBeforeDiscount += lManager.TotalAmountBeforeDiscount();
    if (lManager.PromoUsageLimit()) {
      // What remains of the usage limit is a balance and not a sum, so the latest benefit's
      // figures replace the earlier ones. Without a usage limit the result keeps the values it
      // had.
      lResult.fRemainingDiscountAmount = lManager.PromoUsageLimit()->fRemainingDiscountAmount;
      lResult.fRemainingAmountBeforeDiscount = lManager.PromoUsageLimit()->fRemainingAmountBeforeDiscount;
    }
    // Only ever lowered here: once one benefit reports no discount, a later benefit with a
    // discount does not set the flag back to true.
    if (!lManager.BenefitWithDiscount()) lResult.fBenefitWithDiscount = false;
    Trace("AssignBenefit on Promotion [", lCode, "], ConcludePromoResult => Total Discount Amount [",
          lResult.fDiscountAmount, "] Total Discount Amount Before Discount [", lResult.fAmountBeforeDiscount,
          "] BenefitWithDiscount [", FlagText(lResult.fBenefitWithDiscount), "]");
  }
  return lApplied;
}

}  // namespace promoe
