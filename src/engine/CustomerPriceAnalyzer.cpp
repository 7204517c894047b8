/*
 * Applies one candidate promotion to the lines of a customer prices request, each line on its own.
 * For a line, Run has every needed trigger counted, Combine folds the counts into one application
 * count and a yes or no, and Conclude applies the limits, grants the benefits and records the
 * promotion. Counting leaves tentative use on the line, Conclude confirms what was granted, and
 * Run then clears the tentative data, so this order must be kept. The applied records and the
 * spent coupon outlast the line and affect what follows.
 */
#include "engine/CustomerPriceAnalyzer.h"

#include <algorithm>
#include <limits>

#include "base/TextUtils.h"
#include "catalogue/PromoEnums.h"
#include "catalogue/kPromoDefinition.h"
#include "document/kPromoDocument.h"
#include "engine/ConfirmTriggerUse.h"
#include "engine/CustomerRequestChecks.h"
#include "engine/EvaluationLinesOf.h"
#include "engine/TriggerArithmetic.h"
#include "engine/UseTrackingText.h"
#include "engine/kConcludePromoResult.h"
#include "engine/kPromoEngine.h"
#include "evaluation/LineUseTracking.h"
#include "evaluation/kPromoSolverSub2Item.h"

namespace promoe {

namespace {

// Brings a 64-bit count into the range 0 to 2147483647: 3000000000 becomes 2147483647 and -2
// becomes 0. Counts are therefore never negative, which Combine relies on.
int32_t ClampCount(int64_t aCount) {
  return static_cast<int32_t>(std::clamp<int64_t>(aCount, 0, std::numeric_limits<int32_t>::max()));
}

// How many times aTotal satisfies aRequired: once at most for a promotion that is not recursive; a
// recursive one counts whole multiples (aWithoutRequirement when nothing is required).
int32_t TriggerCount(bool aRecursive, Currency aTotal, Currency aRequired, int32_t aWithoutRequirement) {
  if (!aRecursive) return aTotal >= aRequired ? 1 : 0;
  // Also keeps the division below from dividing by zero.
  if (aRequired <= Currency()) return aWithoutRequirement;
  // Both sides are in the same units, so the integer division gives whole multiples: a total of 7
  // with 3 required gives 2, and the remaining 1 is not used.
  return ClampCount(aTotal.Units() / aRequired.Units());
}

// A trigger type's name lower-cased, made only when the line is written: at every line of a request,
// for every trigger, the copy would otherwise cost more than the counting itself.
struct LowerTriggerType {
  tkPromoTriggerType fType;
};

void AppendTraceText(std::string& aOut, LowerTriggerType aPart) { aOut += LowerCase(EnumName(aPart.fType)); }

}  // namespace

// The definition is dereferenced here, so the candidate must already name one.
CustomerPriceAnalyzer::CustomerPriceAnalyzer(const kPromoEngine& aEngine, kPromoDocument& aDocument,
                                             const kPromoSolverSub2Item& aItem, std::string& aPromoCouponUsed)
    : DocumentTrace(aEngine, aDocument.fId),
      fEngine(aEngine),
      fDocument(aDocument),
      fItem(aItem),
      fDefinition(*aItem.fDefinition),
      fPromoCouponUsed(aPromoCouponUsed) {}

// Work data is made anew for each line, so quantities are not added across lines: two lines of 2
// pieces do not together meet a requirement of 3.
void CustomerPriceAnalyzer::Run() {
  if (!IsCustomerRequestEligible(fEngine, fDocument, fItem)) return;
  for (kPromoDocumentLine* lLine : fDocument.fLines) {
    LineWork lWork;
    Trace("Line [", lLine->fId, "] Product [", lLine->fCode, "] Quantity [", lLine->fQuantity, "] NetAmount [",
          lLine->fNetAmount, "] CumulativeData", TraceCumulativeData{lLine->fCumulativeData});
    int32_t lTriggerNr = 0;
    for (const kPromoTrigger& lTrigger : fDefinition.fTriggerList) {
      ++lTriggerNr;
      Trace("Trigger NR [", lTriggerNr, "] [", LowerTriggerType{lTrigger.fType}, "]  lCount [0]");
      CountByProduct lCountByProduct;
      const int32_t lCount = CountTrigger(lTrigger, lTriggerNr, *lLine, lWork, lCountByProduct);
      Combine(lTrigger, lTriggerNr, lCount, lCountByProduct, lWork);
      // Without the or condition one failed trigger settles the line; with it, a later trigger may
      // still succeed.
      if (!lWork.fTriggerable && fDefinition.fTriggerComponentsCondition != tkPromoTriggerCondition::condition_or)
        break;
    }
    bool lGoOn = true;
    if (lWork.fTriggerable)
      lGoOn = Conclude(lWork);
    else
      TraceDecision("Not applied because promotion ", fDefinition.fCode, " does not satisfy triggers");
    // Runs whether or not the promotion was granted, and before the early return: an earlier
    // trigger may have left tentative use although a later one failed, and a limit may have
    // confirmed less than was counted. Left in place, it would remain on the line after this
    // promotion is done.
    for (kPromoDocumentLine* lTriggerLine : lWork.fTriggerLines) lTriggerLine->fTempCumulativeData.clear();
    // Conclude gives false when the customer's period limit is used up, which holds for the
    // remaining lines as well.
    if (!lGoOn) return;
  }
}

int32_t CustomerPriceAnalyzer::CountTrigger(const kPromoTrigger& aTrigger, int32_t aTriggerNr,
                                            kPromoDocumentLine& aLine, LineWork& aWork,
                                            CountByProduct& aCountByProduct) {
  switch (aTrigger.fType) {
    case tkPromoTriggerType::OnProductQuantity:
      // Both ways count alike for a single line; the same-product way also reports the count under
      // the product's code, which Combine folds separately and AssignBenefit receives.
      return aTrigger.fQuantityOnSameProduct
                 ? CountSameProductQuantity(aTrigger, aTriggerNr, aLine, aWork, aCountByProduct)
                 : CountQuantity(aTrigger, aTriggerNr, aLine, aWork);
    case tkPromoTriggerType::OnProductAmount:
      return CountAmount(aTrigger, aTriggerNr, aLine, aWork);
    case tkPromoTriggerType::OnCouponType:
      return CountCoupon(aTrigger, aWork);
    case tkPromoTriggerType::OnPaymentType:
      break;  // a prices request carries no payments
  }
  // A count of 0 fails the trigger, so without the or condition a payment trigger rules the
  // promotion out.
  return 0;
}

int32_t CustomerPriceAnalyzer::CountQuantity(const kPromoTrigger& aTrigger, int32_t aTriggerNr,
                                             kPromoDocumentLine& aLine, LineWork& aWork) {
  const Currency lQty = Matches(aTrigger, aLine) ? AvailableQuantity(aTrigger, aLine) : Currency();
  const Currency lRequired = aTrigger.fProductsQuantity;
  // A recursive trigger that requires no quantity counts the whole pieces: 3.5 available gives 3.
  // The quantity to take is then 3 x 0 = 0, so no use is recorded.
  const int32_t lCount = TriggerCount(IsRecursive(), lQty, lRequired, ClampCount(lQty.Trunc()));
  if (lCount <= 0) return lCount;
  const Currency lToTake = Times(lCount, lRequired);
  Trace("|-> lTriggerQuantityUsedToSplit [", lToTake, "] = (lCount [", lCount, "] * lTrigger.ProductsQuantity [",
        lRequired, "])");
  // The count can be positive with nothing available, when the requirement is zero; such a line is
  // not entered as a trigger line.
  if (lQty > Currency()) {
    EnterTriggerLine(aLine, aWork);
    ConsumeQuantity(aLine, lQty, aTriggerNr, lToTake);
  }
  return lCount;
}

int32_t CustomerPriceAnalyzer::CountSameProductQuantity(const kPromoTrigger& aTrigger, int32_t aTriggerNr,
                                                        kPromoDocumentLine& aLine, LineWork& aWork,
                                                        CountByProduct& aCountByProduct) {
  const Currency lQty = Matches(aTrigger, aLine) ? AvailableQuantity(aTrigger, aLine) : Currency();
  const Currency lRequired = aTrigger.fProductsQuantity;
  const int32_t lProductCount = TriggerCount(IsRecursive(), lQty, lRequired, ClampCount(lQty.Trunc()));
  Trace("     |-> lCountByProduct [", aLine.fCode, "] = ", lProductCount);
  if (lProductCount <= 0) return 0;
  // Written only for a positive count, so a product that fails this trigger has no entry, and the
  // map holds at most the code of the line being priced.
  aCountByProduct[aLine.fCode] = lProductCount;
  Trace("     |-> Update lCount [", lProductCount, "]");
  const Currency lToTake = Times(lProductCount, lRequired);
  Trace("     |-> lTriggerQuantityUsedToSplit [", lToTake, "] = (lProductCount [", lProductCount,
        "] * lTrigger.ProductsQuantity [", lRequired, "])");
  if (lQty > Currency()) {
    EnterTriggerLine(aLine, aWork);
    ConsumeQuantity(aLine, lQty, aTriggerNr, lToTake);
  }
  return lProductCount;
}

int32_t CustomerPriceAnalyzer::CountAmount(const kPromoTrigger& aTrigger, int32_t aTriggerNr, kPromoDocumentLine& aLine,
                                           LineWork& aWork) {
  const Currency lAmount = Matches(aTrigger, aLine) ? AvailableAmount(aTrigger, aLine) : Currency();
  const Currency lRequired = aTrigger.fProductsAmount;
  // Unlike a quantity, an amount has no natural number of pieces, so a recursive trigger without a
  // required amount counts once. With 10 required and 25 available the count is 2, 20 is taken and
  // 5 stays free.
  const int32_t lCount = TriggerCount(IsRecursive(), lAmount, lRequired, 1);
  if (lCount <= 0) return lCount;
  const Currency lToTake = Times(lCount, lRequired);
  Trace("|-> lTriggerAmountUsedToSplit [", lToTake, "] := (lCount [", lCount, "] * lTrigger.ProductsAmount [",
        lRequired, "])");
  if (lAmount > Currency()) {
    EnterTriggerLine(aLine, aWork);
    ConsumeAmount(aLine, lAmount, aTriggerNr, lToTake);
  }
  return lCount;
}

// The request's coupon counts once per line; once a promotion has been granted with it, it is spent for
// the other promotions unless the trigger ignores cumulation.
int32_t CustomerPriceAnalyzer::CountCoupon(const kPromoTrigger& aTrigger, LineWork& aWork) {
  const std::string& lCoupon = fDocument.fCouponTypeCode;
  Trace("Coupon [", lCoupon, "] Quantity [1]");
  Trace("   |-> aPromoCouponUsed ", fPromoCouponUsed);
  Trace("   |-> lTempCouponUsed ", aWork.fTempCouponUsed);
  int32_t lCount = 0;
  if (!lCoupon.empty()) {
    int32_t lRequired = 0;
    const bool lFound = kPromoEngine::FindCouponType(aTrigger.fCouponTypes, lCoupon, lRequired);
    // Compares two yes/no values: under Included the coupon must be in the list, under the other
    // rule it must be absent from it.
    const bool lMatches = lFound == (aTrigger.fSelectRule == tkPromoSelectRule::Included);
    if (lMatches && (aTrigger.fIgnoreInCumulativeLogic || fPromoCouponUsed != lCoupon)) lCount = 1;
  }
  // Only noted for this line; the coupon becomes spent in Conclude, once a benefit has really been
  // granted.
  if (lCount == 1) aWork.fTempCouponUsed = lCoupon;
  Trace("   |-> lCount [", lCount, "]");
  return lCount;
}

void CustomerPriceAnalyzer::Combine(const kPromoTrigger& aTrigger, int32_t aTriggerNr, int32_t aCount,
                                    const CountByProduct& aCountByProduct, LineWork& aWork) {
  const int32_t lCount = aCount;
  Trace("|-> lPromoCount BEFORE [", aWork.fPromoCount, "] lCount [", lCount, "]");
  // A trigger ignored in the count leaves both the total and the product counts alone, yet still
  // takes part in the yes or no below.
  if (!aTrigger.fIgnoreInRecursiveCount) {
    // Chosen once and used for the total and for each product, so both follow the same rule. Old
    // count 2 and new count 3 give 3 with max, 5 with add and 2 with min; a definition that is not
    // recursive ignores its operator and takes min.
    int32_t (*lOperation)(int32_t, int32_t);
    const tkPromoRecursiveCountOperator lOperator = fDefinition.fRecursiveCountOperator;
    // A negative total means that no trigger has been counted yet. The first count replaces it,
    // since min would otherwise keep the negative value.
    if (aWork.fPromoCount < 0) {
      Trace("   |-> lPromoCount := lCount [", lCount, "]");
      lOperation = [](int32_t, int32_t aNew) { return aNew; };
    } else if (IsRecursive() && lOperator == tkPromoRecursiveCountOperator::operator_max) {
      Trace("   |-> lPromoCount := Max(lPromoCount [", aWork.fPromoCount, "],lCount [", lCount, "])");
      lOperation = [](int32_t aOld, int32_t aNew) { return std::max(aOld, aNew); };
    } else if (IsRecursive() && lOperator == tkPromoRecursiveCountOperator::operator_add) {
      Trace("   |-> lPromoCount := lPromoCount + lCount [", lCount, "]");
      // Added in 64 bits and then clamped, so two large counts cannot overflow.
      lOperation = [](int32_t aOld, int32_t aNew) { return ClampCount(static_cast<int64_t>(aOld) + aNew); };
    } else {
      Trace("   |-> lPromoCount := Min(lPromoCount [", aWork.fPromoCount, "],lCount [", lCount, "])");
      lOperation = [](int32_t aOld, int32_t aNew) { return std::min(aOld, aNew); };
    }
    aWork.fPromoCount = lOperation(aWork.fPromoCount, aCount);
    for (const auto& [lProduct, lProductCount] : aCountByProduct) {
      // A product seen for the first time keeps its count as it is; only one already present is
      // combined. Products that this trigger did not report stay unchanged.
      const auto [lEntry, lAdded] = aWork.fCountByProduct.emplace(lProduct, lProductCount);
      if (!lAdded) lEntry->second = lOperation(lEntry->second, lProductCount);
    }
  }
  Trace("|-> lPromoCount AFTER [", aWork.fPromoCount, "]");
  Trace("|-> lPromoTriggerable BEFORE [", FlagText(aWork.fTriggerable), "]");
  // The first trigger assigns instead of combining, so the outcome does not depend on the flag's
  // earlier value.
  if (aTriggerNr == 1) {
    Trace("   |-> lPromoTriggerable := (lCount [", lCount, "] > 0)");
    aWork.fTriggerable = aCount > 0;
  } else if (fDefinition.fTriggerComponentsCondition == tkPromoTriggerCondition::condition_or) {
    Trace("   |-> lPromoTriggerable := lPromoTriggerable or (lCount [", lCount, "] > 0)");
    aWork.fTriggerable = aWork.fTriggerable || aCount > 0;
  } else {
    Trace("   |-> lPromoTriggerable := lPromoTriggerable and (lCount [", lCount, "] > 0)");
    aWork.fTriggerable = aWork.fTriggerable && aCount > 0;
  }
  Trace("|-> lPromoTriggerable AFTER [", FlagText(aWork.fTriggerable), "]");
}

// The return value tells Run whether to go on with the next line, not whether the promotion was
// granted: a line that gets no benefit also returns true.
bool CustomerPriceAnalyzer::Conclude(LineWork& aWork) {
  const std::string& lCode = fDefinition.fCode;
  const bool lHasRule = !fDefinition.fUsageLimitRule_Code.empty();
  const int32_t lTransactionLimit = fDefinition.fTransactionUsageLimit;
  const int32_t lPeriodLimit = fDefinition.fPeriodUsageLimit;
  int32_t lUsage = 0;
  // The count can be below 1 although the triggers are satisfied: under an or condition, counts of
  // 1 and 0 combine with min to 0, and if every trigger is ignored in the count it stays negative.
  // A satisfied promotion applies at least once before limits.
  int32_t lPromoCount = std::max(aWork.fPromoCount, 1);
  Trace("Promotion ", lCode, " possible application times [", lPromoCount, "] Transaction Usage Limit [",
        lTransactionLimit, "] Period usage limit [", lPeriodLimit, "] Periodo usage count [", lUsage, "].");
  if (!aWork.fCountByProduct.empty()) {
    Trace("Promotion ", lCode, " possible application times by Product :");
    for (auto& [lProduct, lProductCount] : aWork.fCountByProduct) {
      lProductCount = std::max(lProductCount, 1);
      Trace("|-> Product [", lProduct, "] = [", lProductCount, "]");
    }
  }
  // The usage is fetched only when it matters: there is a period limit and no usage limit rule,
  // which would take the place of the plain limits.
  if (lPeriodLimit > 0 && !lHasRule) {
    lUsage = GetCustomerPeriodUsage(fEngine, fDocument, fItem);
    if (lUsage >= lPeriodLimit) {
      TraceDecision("Not applied because promotion ", lCode, " has reached the period usage limit Period Usage [",
                    lUsage, "] >=  Limit [", lPeriodLimit, "]");
      return false;
    }
  }
  // With 5 possible applications, a transaction limit of 3, a period limit of 4 and a usage of 2,
  // the count goes from 5 to 3 and then to 4 - 2 = 2. The usage is below the limit here, so the
  // difference is at least 1.
  if (!lHasRule) {
    if (lTransactionLimit > 0) lPromoCount = std::min(lPromoCount, lTransactionLimit);
    if (lPeriodLimit > 0) lPromoCount = std::min(lPromoCount, lPeriodLimit - lUsage);
  } else if (lPromoCount > 0) {
    CheckCustomerUsageLimitRule(fEngine, fDocument, fItem, fDocument.fCouponBarCode, lPromoCount);
  }
  Trace("Promotion ", lCode, " can be applied ", lPromoCount, " times.");
  // A limit that leaves nothing grants nothing: no benefit, no applied record, the coupon not spent.
  if (lPromoCount <= 0) return true;

  kConcludePromoResult lResult;
  bool lApplied = false;
  // All benefits are tried with the same result object; one that applies is enough for the
  // promotion to be recorded.
  for (const kPromoBenefit& lBenefit : fDefinition.fBenefitList) {
    if (fEngine.AssignBenefit(fItem, lBenefit, lPromoCount, aWork.fCountByProduct, fDocument, aWork.fTriggerLines,
                              /*aSimulateBenefitApplication=*/false, &lResult, Currency::FromInt(1),
                              fDocument.fCouponBarCode, nullptr, /*aAvoidAddItemToChoose=*/false))
      lApplied = true;
  }
  // Nothing was granted, so no record is written, the coupon stays unspent and the tentative use
  // is left for Run to clear.
  if (!lApplied) return true;

  Trace("Promotion ", lCode, " Confirm cumulative usage data");
  std::vector<std::string>& lAppliedCodes = fDocument.fPromoAppliedToThisDocument;
  // The code is listed once for the document, while a record is added for every line granted: a
  // promotion granted on two lines gives one code and two records.
  if (std::find(lAppliedCodes.begin(), lAppliedCodes.end(), lCode) == lAppliedCodes.end())
    lAppliedCodes.push_back(lCode);
  auto lRecord = std::make_unique<kPromoDocumentPromoApplied>();
  // Read before the append, so the first record gets 1 and the numbers run on across promotions.
  lRecord->fOrder = static_cast<int32_t>(fDocument.fPromoDefinitionApplied.size()) + 1;
  lRecord->fPromoDefinition = lCode;
  lRecord->fDiscountAmount = lResult.fDiscountAmount;
  lRecord->fAmountBeforeDiscount = lResult.fAmountBeforeDiscount;
  lRecord->fUsageLimitRule = fDefinition.fUsageLimitRule_Code;
  lRecord->fUsageLimitRuleCouponType = fDefinition.fCouponTypeUsedToLimitPromo;
  lRecord->fUsageLimitRuleCouponBarCode = fDocument.fCouponBarCode;
  if (lHasRule) {
    lRecord->fRemainingDiscountAmount = lResult.fRemainingDiscountAmount;
    lRecord->fRemainingAmountBeforeDiscount = lResult.fRemainingAmountBeforeDiscount;
  }
  fDocument.fPromoDefinitionApplied.push_back(std::move(lRecord));
  // From here on CountCoupon refuses this coupon unless the trigger ignores cumulation.
  if (!aWork.fTempCouponUsed.empty()) {
    Trace("Promotion ", lCode, " Confirm Temp Coupon Used [", aWork.fTempCouponUsed, "]");
    fPromoCouponUsed = aWork.fTempCouponUsed;
  }
  // Passes the limited count, not the one the triggers reached: if 5 were possible and 2 granted,
  // a recursive definition confirms the use of 2. Must come before Run clears the tentative data.
  ConfirmTriggerUse(fEngine, fDocument.fId, fDefinition, aWork.fTriggerLines, lPromoCount, "lPromoCount");
  return true;
}

bool CustomerPriceAnalyzer::Matches(const kPromoTrigger& aTrigger, const kPromoDocumentLine& aLine) const {
  // A line that is not a sale never matches, even when the rule excludes the cluster. Otherwise
  // cluster membership must agree with the rule, so an excluding trigger takes the lines outside
  // its cluster.
  const bool lMatches =
      aLine.IsSaleLine() && IsLineInProductCluster(fEngine, fDocument, aLine, aTrigger.fProductClusterNumber) ==
                                (aTrigger.fSelectRule == tkPromoSelectRule::Included);
  if (!lMatches) Trace("   |-> NOT IN TRIGGER");
  return lMatches;
}

Currency CustomerPriceAnalyzer::AvailableQuantity(const kPromoTrigger& aTrigger,
                                                  const kPromoDocumentLine& aLine) const {
  // The quantity left under the cumulation rule; the document's evaluation lines serve the look-up
  // when present, the engine's definition list otherwise. A trigger that ignores cumulation sees
  // the full quantity, whatever other promotions used.
  if (!aTrigger.fIgnoreInCumulativeLogic)
    return fDocument.fEvaluationLines ? GetLineQuantity(aLine, fDefinition, *fDocument.fEvaluationLines)
                                      : GetLineQuantity(aLine, fDefinition, fEngine.PromoDefinitionList());
  Trace("   |-> IgnoreInCumulativeLogic ");
  return aLine.fQuantity;
}

Currency CustomerPriceAnalyzer::AvailableAmount(const kPromoTrigger& aTrigger, const kPromoDocumentLine& aLine) const {
  // Same choice as in AvailableQuantity, on the net amount.
  if (!aTrigger.fIgnoreInCumulativeLogic)
    return fDocument.fEvaluationLines ? GetLineNetAmount(aLine, fDefinition, *fDocument.fEvaluationLines)
                                      : GetLineNetAmount(aLine, fDefinition, fEngine.PromoDefinitionList());
  Trace("   |-> IgnoreInCumulativeLogic ");
  return aLine.fNetAmount;
}

void CustomerPriceAnalyzer::ConsumeQuantity(kPromoDocumentLine& aLine, Currency aAvailable, int32_t aTriggerNr,
                                            Currency aToTake) const {
  // Use is capped at what is available, and a result of zero leaves no entry behind. It is
  // recorded under the trigger's number, by which a recursive promotion later confirms it.
  const Currency lUsed = std::min(aToTake, aAvailable);
  if (lUsed <= Currency()) return;
  Trace("|-> Line [", aLine.fId, "] Product [", aLine.fCode, "]");
  AddLineQuantityUse(aLine, fDefinition.fCode, aTriggerNr, lUsed);
  Trace("   |-> AddLineQuantityUse => lTriggerQuantityLineUsed [", lUsed, "]");
  Trace("   |-> CumulativeData (Temp) ", TraceCumulativeData{aLine.fTempCumulativeData});
  Trace("   |-> CumulativeData ", TraceCumulativeData{aLine.fCumulativeData});
}

void CustomerPriceAnalyzer::ConsumeAmount(kPromoDocumentLine& aLine, Currency aAvailable, int32_t aTriggerNr,
                                          Currency aToTake) const {
  // Same cap as for quantities: 20 to take from 25 records 20.
  const Currency lUsed = std::min(aToTake, aAvailable);
  if (lUsed <= Currency()) return;
  Trace("|-> Line [", aLine.fId, "] Product [", aLine.fCode, "]");
  AddLineAmountUse(aLine, fDefinition.fCode, aTriggerNr, lUsed);
  Trace("   |-> AddLineAmountUse => lTriggerAmountLineUsed [", lUsed, "]");
  Trace("   |-> CumulativeData (Temp) ", TraceCumulativeData{aLine.fTempCumulativeData});
  Trace("   |-> CumulativeData ", TraceCumulativeData{aLine.fCumulativeData});
}

// A line that satisfies several triggers must be in the list once, because ConfirmTriggerUse walks
// the list and would handle it again for each repeat.
void CustomerPriceAnalyzer::EnterTriggerLine(kPromoDocumentLine& aLine, LineWork& aWork) const {
  // Only the line being priced can enter, so the look-up is over one line at most: no set of ids is
  // made and freed for every line and candidate.
  if (!aWork.fTriggerLines.GetLineById(aLine.fId)) aWork.fTriggerLines.Add(aLine);
}

// Decides two things: whether TriggerCount counts multiples, and whether Combine heeds the max and
// add operators.
bool CustomerPriceAnalyzer::IsRecursive() const { return fDefinition.fPromoType == tkPromoType::recursive; }

}  // namespace promoe
