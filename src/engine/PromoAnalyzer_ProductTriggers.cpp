/*
 * Counts how often the document's product lines satisfy a quantity or amount trigger and marks
 * tentative use for what the count takes. Each counting method sums what is available on the
 * matching lines, turns the sum into a count with TriggerCount and, when that is above zero,
 * enters the lines and lets ConsumeQuantity or ConsumeAmount spread the use over them. Two of the
 * methods pool all products, while CountSameProductQuantity treats each product on its own. The
 * pooling methods keep their lines in one shared buffer, so a trigger must be done with it before
 * the next one starts.
 */
#include <algorithm>
#include <limits>

#include "catalogue/kPromoDefinition.h"
#include "document/kPromoDocument.h"
#include "engine/EvaluationLinesOf.h"
#include "engine/InsertionOrderedMap.h"
#include "engine/PromoAnalyzer.h"
#include "engine/TriggerArithmetic.h"
#include "engine/UseTrackingText.h"
#include "engine/kPromoEngine.h"
#include "evaluation/LineUseTracking.h"

// Triggers on the quantity or the amount of product lines.

namespace promoe {

namespace {

// How many times aTotal satisfies aRequired: once at most for a promotion that is not recursive;
// a recursive one counts whole multiples (aWithoutRequirement when nothing is required).
int32_t TriggerCount(bool aRecursive, Currency aTotal, Currency aRequired, int32_t aWithoutRequirement) {
  // With a requirement of zero, a definition that is not recursive counts 1 even when the total is
  // 0.
  if (!aRecursive) return aTotal >= aRequired ? 1 : 0;
  if (aRequired <= Currency()) return aWithoutRequirement;
  // Both values are in the same unit, so the quotient is a number of whole multiples: 7 available
  // against 3 required counts 2.
  return CappedCount(aTotal.Units() / aRequired.Units());
}

}  // namespace

// Pools the quantity of all matching products. With 3 required, 2 of one product and 5 of another
// make 7; a recursive definition then counts 2 and has 6 to take.
int32_t PromoAnalyzer::CountProductQuantity(const kPromoTrigger& aTrigger, int32_t aTriggerNr) {
  Currency lQty;
  std::vector<TriggerLine>& lKept = KeptLines();
  for (kPromoDocumentLine* lLine : TriggerProductLines(aTrigger)) {
    TraceProductLine(*lLine, "Quantity", lLine->fQuantity);
    if (!MatchesProduct(aTrigger, *lLine)) {
      Trace("   |-> NOT IN TRIGGER");
      continue;
    }
    const Currency lAvailable = AvailableQuantity(aTrigger, *lLine);
    lQty += lAvailable;
    Trace("   |-> lRemainingQty [", lAvailable, "] lQty [", lQty, "]");
    // The sum takes in every matching line, but only lines with something left are kept, so an
    // exhausted line does not become a trigger line.
    if (lAvailable > Currency()) lKept.push_back({lLine, lAvailable});
  }
  const Currency lRequired = aTrigger.fProductsQuantity;
  const int32_t lCount = TriggerCount(IsRecursive(), lQty, lRequired, CappedCount(lQty.Trunc()));
  if (lCount > 0) {
    for (const TriggerLine& lKeptLine : lKept) EnterTriggerLine(*lKeptLine.fLine);
    // Written only when the trigger counts, so the result holds the requirement of the last
    // quantity trigger that did.
    fResult->fTriggerProductQty = lRequired;
    const Currency lToTake = Times(lCount, lRequired);
    TraceConsumption("|-> CASE Recursive OR CleanTriggersNotInvolved => lTriggerQuantityUsedToSplit [", lToTake,
                     "] = (lCount [", lCount, "] * lTrigger.ProductsQuantity [", lRequired, "])");
    ConsumeQuantity(lKept, aTriggerNr, lToTake, "Product");
  }
  return lCount;
}

// Counts each product code separately and adds up the counts, so the total can exceed 1 even for a
// definition that is not recursive. With 2 required and 5 of A, 2 of B and 1 of C available, a
// recursive definition gets 2 + 1 + 0 = 3 and any other gets 1 + 1 + 0 = 2.
int32_t PromoAnalyzer::CountSameProductQuantity(const kPromoTrigger& aTrigger, int32_t aTriggerNr,
                                                CountByProduct& aCountByProduct) {
  struct ProductQuantity {
    Currency fSum;
    std::vector<TriggerLine> fLines;  // lines with something available, in document order
  };
  InsertionOrderedMap<ProductQuantity> lProducts;
  for (kPromoDocumentLine* lLine : TriggerProductLines(aTrigger)) {
    TraceProductLine(*lLine, "Quantity", lLine->fQuantity);
    if (!MatchesProduct(aTrigger, *lLine)) {
      Trace("   |-> NOT IN TRIGGER");
      continue;
    }
    const Currency lAvailable = AvailableQuantity(aTrigger, *lLine);
    ProductQuantity& lProduct = lProducts[lLine->fCode];
    lProduct.fSum += lAvailable;
    Trace("   |-> lRemainingQty [", lAvailable, "] lQtyByProduct[", lLine->fCode, "] = [", lProduct.fSum, "]");
    if (lAvailable > Currency()) lProduct.fLines.push_back({lLine, lAvailable});
  }
  const Currency lRequired = aTrigger.fProductsQuantity;
  int32_t lCount = 0;
  Trace("|-> Cycle lQtyByProduct");
  for (const auto& [lCode, lProduct] : lProducts) {
    Trace("   |-> Product [", lCode, "]");
    const int32_t lProductCount =
        TriggerCount(IsRecursive(), lProduct.fSum, lRequired, CappedCount(lProduct.fSum.Trunc()));
    Trace("     |-> lCountByProduct [", lCode, "] = ", lProductCount);
    if (lProductCount <= 0) continue;
    aCountByProduct[lCode] += lProductCount;
    // The sum is formed in 64 bits before CappedCount, as adding two int32_t values could
    // overflow.
    lCount = CappedCount(static_cast<int64_t>(lCount) + lProductCount);
    Trace("     |-> Update lCount [", lCount, "]");
    fResult->fTriggerProductQty = lRequired;
    // Only lines that no earlier trigger has entered serve this product.
    std::vector<TriggerLine> lProductLines;
    for (const TriggerLine& lKeptLine : lProduct.fLines) {
      // A line entered earlier is still part of the product's sum and count; skipping it here only
      // decides which lines take the use.
      if (IsEnteredTriggerLine(*lKeptLine.fLine)) continue;
      EnterTriggerLine(*lKeptLine.fLine);
      lProductLines.push_back(lKeptLine);
    }
    const Currency lToTake = Times(lProductCount, lRequired);
    TraceConsumption("     |-> CASE Recursive OR CleanTriggersNotInvolved => lTriggerQuantityUsedToSplit [", lToTake,
                     "] = (lProductCount [", lProductCount, "] * lTrigger.ProductsQuantity [", lRequired, "])");
    ConsumeQuantity(lProductLines, aTriggerNr, lToTake, "Product");
  }
  return lCount;
}

// Works on what is left of the net amount. When nothing is required, a recursive definition counts
// 1, not the number of units as in the quantity triggers. ConsumeAmount writes the line about the
// consumption case itself, so none is traced here.
int32_t PromoAnalyzer::CountProductAmount(const kPromoTrigger& aTrigger, int32_t aTriggerNr) {
  Currency lAmount;
  std::vector<TriggerLine>& lKept = KeptLines();
  for (kPromoDocumentLine* lLine : TriggerProductLines(aTrigger)) {
    TraceProductLine(*lLine, "lNetAmount", lLine->fNetAmount);
    if (!MatchesProduct(aTrigger, *lLine)) {
      Trace("   |-> NOT IN TRIGGER");
      continue;
    }
    const Currency lAvailable = AvailableAmount(aTrigger, *lLine);
    lAmount += lAvailable;
    Trace("   |-> lRemainingAmount [", lAvailable, "] lAmount [", lAmount, "]");
    if (lAvailable > Currency()) lKept.push_back({lLine, lAvailable});
  }
  const Currency lRequired = aTrigger.fProductsAmount;
  const int32_t lCount = TriggerCount(IsRecursive(), lAmount, lRequired, 1);
  if (lCount > 0) {
    for (const TriggerLine& lKeptLine : lKept) EnterTriggerLine(*lKeptLine.fLine);
    ConsumeAmount(lKept, aTriggerNr, Times(lCount, lRequired), lCount, lRequired);
  }
  return lCount;
}

EvaluationLines& PromoAnalyzer::Lines() { return EvaluationLinesOf(fEngine, fDocument, fOwnLines); }

const std::vector<kPromoDocumentLine*>& PromoAnalyzer::CandidateProductLines() {
  return Lines().EnabledSaleLines(fDefinition);
}

const std::vector<kPromoDocumentLine*>& PromoAnalyzer::TriggerProductLines(const kPromoTrigger& aTrigger) {
  // The shortened list suits only an Included trigger, since an Excluded one needs the lines
  // outside the cluster. With step tracing on, the full list is walked so that the lines passed
  // over are traced too.
  if (aTrigger.fSelectRule != tkPromoSelectRule::Included || fEngine.TracesSteps()) return CandidateProductLines();
  return Lines().EnabledSaleLinesInCluster(fDefinition, aTrigger.fProductClusterNumber);
}

std::vector<PromoAnalyzer::TriggerLine>& PromoAnalyzer::KeptLines() { return Lines().KeptTriggerLines(); }

bool PromoAnalyzer::MatchesProduct(const kPromoTrigger& aTrigger, const kPromoDocumentLine& aLine) const {
  const bool lInCluster = IsLineInProductCluster(fEngine, fDocument, aLine, aTrigger.fProductClusterNumber);
  return lInCluster == (aTrigger.fSelectRule == tkPromoSelectRule::Included);
}

Currency PromoAnalyzer::AvailableQuantity(const kPromoTrigger& aTrigger, const kPromoDocumentLine& aLine) {
  // With fIgnoreInCumulativeLogic the line offers its full quantity, whatever promotions have
  // already taken from it; otherwise GetLineQuantity works out what is left for this definition.
  if (!aTrigger.fIgnoreInCumulativeLogic) return GetLineQuantity(aLine, fDefinition, Lines());
  Trace("   |-> IgnoreInCumulativeLogic ");
  return aLine.fQuantity;
}

Currency PromoAnalyzer::AvailableAmount(const kPromoTrigger& aTrigger, const kPromoDocumentLine& aLine) {
  if (!aTrigger.fIgnoreInCumulativeLogic) return GetLineNetAmount(aLine, fDefinition, Lines());
  Trace("   |-> IgnoreInCumulativeLogic ");
  return aLine.fNetAmount;
}

void PromoAnalyzer::TraceProductLine(const kPromoDocumentLine& aLine, std::string_view aValueLabel, Currency aValue) {
  if (!fEngine.TracesSteps()) return;  // asked per line and trigger of every candidate
  Trace("|-> Line [", aLine.fId, "] Product [", aLine.fCode, "] ", aValueLabel, " [", aValue, "]");
  TraceLineUse(aLine, "   ");
}

// aToTake is a local copy that shrinks from line to line: 5 to take from lines with 3 and 4
// available marks 3 and then 2. In whole consumption it is ignored, and the same lines are marked
// with 3 and 4.
void PromoAnalyzer::ConsumeQuantity(const std::vector<TriggerLine>& aLines, int32_t aTriggerNr, Currency aToTake,
                                    std::string_view aKind) {
  const bool lCounted = CountedConsumption();
  for (const TriggerLine& lTriggerLine : aLines) {
    if (lCounted && aToTake <= Currency()) break;
    kPromoDocumentLine& lLine = *lTriggerLine.fLine;
    Trace("|-> Line [", lLine.fId, "] ", aKind, " [", lLine.fCode, "]");
    Trace("   |-> lRemainingQty [", lTriggerLine.fAvailable, "]");
    if (lCounted) {
      const Currency lUsed = std::min(aToTake, lTriggerLine.fAvailable);
      if (lUsed > Currency()) {
        // Use is recorded under the trigger's number, which lets TrimToPromoCount cut back each
        // trigger separately later.
        AddLineQuantityUse(lLine, fDefinition.fCode, aTriggerNr, lUsed);
        Trace("   |-> AddLineQuantityUse => lTriggerQuantityLineUsed [", lUsed, "]");
      }
      aToTake = std::max(Currency(), aToTake - lUsed);
    } else if (lTriggerLine.fAvailable > Currency()) {
      AddLineQuantityUse(lLine, fDefinition.fCode, aTriggerNr, lTriggerLine.fAvailable);
      Trace("   |-> AddLineQuantityUse => lRemainingQty [", lTriggerLine.fAvailable, "]");
    }
    Trace("   |-> CumulativeData (Temp) ", TraceCumulativeData{lLine.fTempCumulativeData});
    Trace("   |-> CumulativeData ", TraceCumulativeData{lLine.fCumulativeData});
  }
}

void PromoAnalyzer::ConsumeAmount(const std::vector<TriggerLine>& aLines, int32_t aTriggerNr, Currency aToTake,
                                  int32_t aCount, Currency aRequired) {
  const bool lCounted = CountedConsumption();
  TraceConsumption("|-> CASE Recursive OR CleanTriggersNotInvolved => lTriggerAmountUsedToSplit [", aToTake,
                   "] := (lCount [", aCount, "] * lTrigger.ProductsAmount [", aRequired, "])");
  for (const TriggerLine& lTriggerLine : aLines) {
    // Lines after the break get no use from this trigger, although CountProductAmount has already
    // entered them as trigger lines.
    if (lCounted && aToTake <= Currency()) break;
    kPromoDocumentLine& lLine = *lTriggerLine.fLine;
    Trace("|-> Line [", lLine.fId, "] Product [", lLine.fCode, "]");
    Trace("   |-> lRemainingNetAmount [", lTriggerLine.fAvailable, "]");
    if (lCounted) {
      const Currency lUsed = std::min(aToTake, lTriggerLine.fAvailable);
      if (lUsed > Currency()) {
        AddLineAmountUse(lLine, fDefinition.fCode, aTriggerNr, lUsed);
        Trace("   |-> AddLineAmountUse => lTriggerAmountLineUsed [", lUsed, "]");
      }
      aToTake = std::max(Currency(), aToTake - lUsed);
    } else if (lTriggerLine.fAvailable > Currency()) {
      AddLineAmountUse(lLine, fDefinition.fCode, aTriggerNr, lTriggerLine.fAvailable);
      Trace("   |-> AddLineAmountUse => lRemainingNetAmount [", lTriggerLine.fAvailable, "]");
    }
    Trace("   |-> CumulativeData (Temp) ", TraceCumulativeData{lLine.fTempCumulativeData});
    Trace("   |-> CumulativeData ", TraceCumulativeData{lLine.fCumulativeData});
  }
}

}  // namespace promoe
