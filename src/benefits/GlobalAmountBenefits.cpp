/*
 * Prices a group of items as one: it adds up what the items cost, takes off the group price and
 * shares the difference among their lines or, on the split course, the lines to apply discount.
 * GlobalAmount opens one walk, hands it to the course for the benefit's target and finishes the
 * usage limit afterwards. The course for triggers builds and discounts one group per application
 * of the promotion; the other two compute a single discount, for all groups together or for the
 * transaction. The courses answer through the walk and fTotals, not through a return value.
 */
#include "benefits/GlobalAmountBenefits.h"

#include <algorithm>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "base/Guid.h"
#include "benefits/AmountWalk.h"
#include "benefits/BenefitDiscountWriter.h"
#include "benefits/ItemCounting.h"
#include "benefits/ProgressiveDistribution.h"
#include "catalogue/kPromoBenefit.h"
#include "catalogue/kPromoDefinition.h"
#include "document/kPromoDocumentLine.h"
#include "document/kPromoDocumentLines.h"
#include "evaluation/LineUseTracking.h"
#include "evaluation/ProductClusterMembership.h"
#include "evaluation/kPromoSolverSub2Item.h"

// A group of items sold for one total price: the discount of a group is what its items cost less
// that price, spread over its lines in proportion to their amounts.

namespace promoe {

bool GlobalAmountBenefits::GlobalAmount() {
  fTrace.Step("GlobalAmount");
  AmountWalk lWalk(fApplication.fPromoUsageLimit, NewGuidText());
  fApplication.LogUsageLimit(lWalk.fUsageLimit);
  switch (fApplication.fPromoBenefit.fTarget) {
    case tkPromoBenefitTarget::Triggers:
      GlobalAmountOnTriggers(lWalk);
      break;
    case tkPromoBenefitTarget::Others:
      GlobalAmountOnOthers(lWalk);
      break;
    case tkPromoBenefitTarget::Transaction:
      GlobalAmountOnTransaction(lWalk);
      break;
  }
  // Reached after an early return of a course too, so the limit is finished whether or not a
  // discount was given.
  fApplication.FinishUsageLimit(lWalk.fUsageLimit);
  return lWalk.fResult;
}

// Answers false and leaves aDiscount alone when the items cost less than the price. An amount of 0
// is refused separately, since at a price of 0 it would pass the comparison with nothing to spread
// a discount over. An amount equal to the price is accepted, with a discount of 0.
bool GlobalAmountBenefits::GroupDiscount(AmountWalk& aWalk, Currency aTotalAmount, Currency aGroupPrice,
                                         Currency& aDiscount) const {
  if (aTotalAmount.IsZero() || aTotalAmount < aGroupPrice) {
    fTrace.Step("   lTotalAmount [", aTotalAmount, "] < GroupPrice [", aGroupPrice, "] => no discount");
    return false;
  }
  aDiscount = aWalk.CapTotalDiscount(aTotalAmount - aGroupPrice);
  fTrace.Step("   lTotalDiscountAmount [", aDiscount, "] := lTotalAmount [", aTotalAmount, "] - fPromoBenefit.Amount [",
              aGroupPrice, "] capped by the usage limit");
  return true;
}

void GlobalAmountBenefits::GlobalAmountOnTriggers(AmountWalk& aWalk) {
  const kPromoBenefit& lBenefit = fApplication.fPromoBenefit;
  const kPromoDefinition& lDefinition = *fApplication.fItem.fDefinition;
  fTrace.Step("CASE Target = Triggers");
  fTrace.Step(
      "STEP 1: Remove from triggers the line excluded or consider in the trigger only the line included in the product "
      "cluster => TargerProductCluster_Code [",
      lBenefit.fTargetProductCluster_Code, "]");
  std::vector<kPromoDocumentLine*> lLines;
  for (kPromoDocumentLine* lLine : fApplication.fBenefitLines.GetProductTypeLines()) {
    // Comparing the two answers covers both rules: under Included a product must be in the
    // cluster, under the other rule it must not. An empty cluster code lets every line pass.
    const bool lPasses = lBenefit.fTargetProductCluster_Code.empty() ||
                         IsProductInCluster(fProductClusters, lLine->fCode, lBenefit.fTargetProductCluster_Code) ==
                             (lBenefit.fSelectRule == tkPromoSelectRule::Included);
    fTrace.Step("   Line [", lLine->fId, "] Product [", lLine->fCode, "]",
                (lPasses ? "   | -> ADDED" : "   | -> IGNORED"));
    if (lPasses) lLines.push_back(lLine);
  }
  if (lLines.empty()) return;

  // One member per line of a group: a line that serves several triggers of the group is listed once,
  // with all the units it serves and their amount, so the group's line amounts add up to its total
  // and its discounts to its discount.
  struct GroupLine {
    kPromoDocumentLine* fLine;
    Currency fQuantity;
    Currency fAmount;
  };
  std::map<const kPromoDocumentLine*, Currency> lGrouped;  // runs across applications
  for (int32_t lApplication = 1; lApplication <= fApplication.fPromoCount; ++lApplication) {
    fTrace.Step("STEP 2.1: Promo Count => Cycle [", lApplication, "]");
    std::vector<GroupLine> lGroup;
    Currency lTotalAmount;
    for (size_t lTrigger = 1; lTrigger <= lDefinition.fTriggerList.size(); ++lTrigger) {
      // A working copy of what the trigger still needs; it falls as lines fill it and starts
      // afresh for the next application.
      Currency lTriggerQuantity = lDefinition.fTriggerList[lTrigger - 1].fProductsQuantity;
      if (lTriggerQuantity <= Currency()) continue;
      for (kPromoDocumentLine* lLine : lLines) {
        // A line takes part only if the promotion recorded a use on it that lists this trigger.
        // Trigger numbers start at 1, the list index at 0.
        const auto lUse = lLine->fTempCumulativeData.find(lDefinition.fCode);
        if (lUse == lLine->fTempCumulativeData.end() || !lUse->second.TriggerNrs.Lists(static_cast<int32_t>(lTrigger)))
          continue;
        Currency& lAlreadyGrouped = lGrouped[lLine];
        // With 3 units used by the promotion and a trigger that needs 2, the first application
        // takes min(3 - 0, 2) = 2 and the second min(3 - 2, 2) = 1; the unit still missing is
        // sought on the next lines. Without lGrouped both applications would take the same units.
        const Currency lQuantity =
            std::min(std::max(Currency(), lUse->second.Quantity - lAlreadyGrouped), lTriggerQuantity);
        if (lQuantity <= Currency() || lLine->fQuantity.IsZero()) continue;
        // Discounts of this definition, earlier groups' included, do not lower the amount.
        const Currency lAmount = Currency::FromFormula(NetAmountExludePromos(*lLine, lDefinition.fCode).AsLongDouble() /
                                                       lLine->fQuantity.AsLongDouble() * lQuantity.AsLongDouble());
        lAlreadyGrouped += lQuantity;
        lTotalAmount += lAmount;
        lTriggerQuantity = std::max(Currency(), lTriggerQuantity - lQuantity);
        // If a line gives 1 unit worth 10 to each of two triggers, it stays one member with 2
        // units and an amount of 20.
        const auto lMember = std::find_if(lGroup.begin(), lGroup.end(),
                                          [lLine](const GroupLine& aMember) { return aMember.fLine == lLine; });
        if (lMember == lGroup.end()) {
          lGroup.push_back({lLine, lQuantity, lAmount});
        } else {
          lMember->fQuantity += lQuantity;
          lMember->fAmount += lAmount;
        }
        fTrace.Step("   Trigger [", lTrigger, "] Line [", lLine->fId, "] Quantity [", lQuantity, "] Amount [", lAmount,
                    "] => lTotalAmount [", lTotalAmount, "]");
      }
    }
    Currency lDiscount;
    // A group below the price ends only this application. Its units stay counted in lGrouped, so
    // later groups are built from other units.
    if (!GroupDiscount(aWalk, lTotalAmount, lBenefit.fAmount, lDiscount)) continue;
    fTrace.Step("STEP 2.4: Split the discount percentage on the lLinesGrouped");
    ProgressiveDistribution lDistribution(lDiscount, lTotalAmount, tkRatioPrecision::Double);
    for (size_t i = 0; i < lGroup.size(); ++i) {
      const GroupLine& lMember = lGroup[i];
      // The flag marks the last member, the one after which nothing of the group's discount is
      // left to hand out.
      const Currency lShare = lDistribution.Next(lMember.fAmount, i + 1 == lGroup.size());
      fTrace.Step("   Line [", lMember.fLine->fId, "] Quantity [", lMember.fQuantity, "] Amount [", lMember.fAmount,
                  "] Discount [", lShare, "]");
      // The benefit use adds up over the applications.
      if (lShare > Currency())
        fWriter.WriteDiscount(*lMember.fLine, aWalk.fGroup, Currency(), lShare, lMember.fAmount, lMember.fQuantity,
                              /*aSumQuantityUsed=*/true);
    }
    fTotals.fBenefitWithDiscount = true;
    // Added up, not assigned, because each application brings a discount of its own.
    fTotals.fTotalDiscountAmount += lDiscount;
    fTotals.fTotalAmountBeforeDiscount += lTotalAmount;
    aWalk.fResult = true;
  }
}

// A group here is one unit of each product of the cluster. All groups are priced together, so the
// group price is multiplied by their number before it is compared with the total.
void GlobalAmountBenefits::GlobalAmountOnOthers(AmountWalk& aWalk) {
  const kPromoBenefit& lBenefit = fApplication.fPromoBenefit;
  fTrace.Step("CASE Target = Others");
  const auto lCluster = fProductClusters.find(lBenefit.fTargetProductCluster_Code);
  const kPromoDocumentLines lProductLines = fApplication.fBenefitLines.GetProductTypeLines();
  if (lCluster == fProductClusters.end() || lCluster->second.empty() || lProductLines.Empty()) {
    fTrace.Step("   No product of cluster [", lBenefit.fTargetProductCluster_Code, "] or no benefit line");
    return;
  }
  const std::vector<std::string>& lProducts = lCluster->second;

  fTrace.Step("STEP 1 : Get the lines of every product of the cluster");
  std::vector<std::vector<TProductLineInfo>> lProductLinesInfo;
  for (const std::string& lProduct : lProducts)
    lProductLinesInfo.push_back(lProductLines.GetProductsLinesInfo(lProduct));

  fTrace.Step("STEP 2 : Count the complete groups");
  Currency lGroups;
  for (size_t i = 0; i < lProducts.size(); ++i) {
    Currency lQuantity;
    for (const TProductLineInfo& lInfo : lProductLinesInfo[i]) lQuantity += lInfo.Quantity;
    fTrace.Step("   Product [", lProducts[i], "] Quantity [", lQuantity, "]");
    // The scarcest product sets the number of groups: quantities of 5 and 3 make 3. The first
    // product's quantity is the start value, as a start of 0 would keep the minimum at 0.
    lGroups = i == 0 ? lQuantity : std::min(lGroups, lQuantity);
  }
  if (lGroups <= Currency()) return;
  // With a promotion count of 4 and 3 complete groups the count is 3, and a price of 20 per group
  // becomes 60.
  const Currency lCount = std::min(Currency::FromInt(fApplication.fPromoCount), lGroups);
  const Currency lGroupPrice = Currency::FromFormula(lBenefit.fAmount.AsLongDouble() * lCount.AsLongDouble());
  fTrace.Step("STEP 3 : RecursiveCount [", lCount, "] GroupPrice [", lGroupPrice, "]");

  const bool lSplit = fApplication.HasDiscountSplitOverTriggerLines();
  fTrace.Step("STEP 3.1 :  Define Total Amount");
  // Per line, in order of first use, the units it gives to the groups (added up when it serves
  // several products).
  std::vector<std::pair<std::string, Currency>> lInvolved;
  Currency lTotalAmount;
  for (size_t i = 0; i < lProducts.size(); ++i) {
    // Every product gives the same number of units, taken from its lines in order until the count
    // is reached.
    Currency lToTake = lCount;
    for (const TProductLineInfo& lInfo : lProductLinesInfo[i]) {
      if (lToTake <= Currency()) break;
      const Currency lUnits = std::min(lToTake, lInfo.Quantity);
      if (lUnits <= Currency()) continue;
      lToTake -= lUnits;
      lTotalAmount += Currency::FromFormula(lInfo.UnitAmount.AsLongDouble() * lUnits.AsLongDouble());
      const auto lEntry = std::find_if(lInvolved.begin(), lInvolved.end(),
                                       [&lInfo](const auto& aEntry) { return aEntry.first == lInfo.LineId; });
      if (lEntry == lInvolved.end())
        lInvolved.emplace_back(lInfo.LineId, lUnits);
      else
        lEntry->second += lUnits;
      // On the split course the discount goes on the lines to apply discount, so the use of the
      // benefit lines is recorded here, and by a real run only. It is summed because a line can
      // come up for several products.
      if (lSplit && !fApplication.fSimulateBenefitApplication)
        AddLineBenefitUse(*lProductLines.GetLineById(lInfo.LineId), fApplication.DefinitionCode(), lUnits,
                          /*aSumQuantityUsed=*/true);
      fTrace.Step("   Product [", lProducts[i], "] Line [", lInfo.LineId, "] Units [", lUnits, "] UnitAmount [",
                  lInfo.UnitAmount, "] => lTotalAmount [", lTotalAmount, "]");
    }
  }

  Currency lDiscount;
  if (lSplit) {
    // The same test as in GroupDiscount, made here because the discount must also be held to the
    // amount of the lines to apply discount before the usage limit caps it.
    if (lTotalAmount.IsZero() || lTotalAmount < lGroupPrice) return;
    const LinesInvolvedInBenefit lLinesInvolvedInBenefit(lInvolved.begin(), lInvolved.end());
    const tkDiscountSplitType lSplitType = lBenefit.fDiscountSplitType;
    const Currency lTotalAmountToApplyDiscount =
        fSplit.GetTotalAmountOfLinesToApplyDiscount(lSplitType, &lLinesInvolvedInBenefit);
    // If the items cost 50, the groups 40 and the lines to apply discount only 8, the discount is
    // 8 before the usage limit.
    lDiscount = aWalk.CapTotalDiscount(std::min(lTotalAmount - lGroupPrice, lTotalAmountToApplyDiscount));
    if (lDiscount > Currency()) aWalk.fUsageLimit.LowerAmountBeforeDiscount(lTotalAmountToApplyDiscount);
    aWalk.fResult = fSplit.SplitDiscountOnLinesToApplyDiscount(
        lSplitType, &lLinesInvolvedInBenefit, lTotalAmountToApplyDiscount, lDiscount, lTotalAmountToApplyDiscount);
    return;
  }
  if (!GroupDiscount(aWalk, lTotalAmount, lGroupPrice, lDiscount)) return;
  aWalk.fResult = true;
  aWalk.fTotalAmountBeforeDiscount = lTotalAmount;
  kPromoDocumentLines lLines = kPromoDocumentLines::View();
  std::map<const kPromoDocumentLine*, Currency> lUnitsOfLine;
  for (const auto& [lLineId, lUnits] : lInvolved) {
    kPromoDocumentLine* lLine = lProductLines.GetLineById(lLineId);
    // A line enters lLines only together with its entry in the map, so the at() in the callback
    // below finds every line it is asked for.
    if (lUnitsOfLine.emplace(lLine, lUnits).second) lLines.Add(*lLine);
  }
  if (fWriter.DistributeAmount(aWalk, lLines, lDiscount, lTotalAmount, tkRatioPrecision::Double, Currency(),
                               /*aItemsEndTheWalk=*/false, [&lUnitsOfLine](const kPromoDocumentLine& aLine, Currency) {
                                 // The line counts with the units it gave to the groups, not with
                                 // its whole quantity.
                                 const Currency lUnits = lUnitsOfLine.at(&aLine);
                                 return BenefitDiscountWriter::AmountShare{lUnits, LineAmount(aLine, lUnits)};
                               }))
    fTotals.fTotalDiscountAmount = lDiscount;
}

// Compares the amount of all benefit lines with the price a single time: lines of 120 in total at
// a price of 100 share a discount of 20. The total discount is set only when DistributeAmount
// answers true.
void GlobalAmountBenefits::GlobalAmountOnTransaction(AmountWalk& aWalk) {
  fTrace.Step("CASE Target = Transaction");
  const kPromoDocumentLines lLines = fApplication.fBenefitLines.GetProductTypeLines();
  const Currency lTotalAmount = lLines.GetTotalAmount();
  Currency lDiscount;
  if (!GroupDiscount(aWalk, lTotalAmount, fApplication.fPromoBenefit.fAmount, lDiscount)) return;
  aWalk.fTotalAmountBeforeDiscount = lTotalAmount;
  // Once for the whole transaction, whatever the promotion count.
  if (fWriter.DistributeAmount(aWalk, lLines, lDiscount, lTotalAmount, tkRatioPrecision::Double, Currency(),
                               /*aItemsEndTheWalk=*/false, [](const kPromoDocumentLine& aLine, Currency) {
                                 return BenefitDiscountWriter::AmountShare{aLine.fQuantity, aLine.fNetAmount};
                               }))
    fTotals.fTotalDiscountAmount = lDiscount;
}

}  // namespace promoe
