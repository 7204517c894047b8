/*
 * Decides whether one candidate promotion can be triggered by one document, and how many times,
 * while marking what its triggers take. Run rejects an ineligible candidate first, then has the
 * triggers counted in turn by methods in the two trigger sources, and CombineCount folds each
 * count into fResult and fPromoTriggerable. Those two members carry the state between the steps,
 * so their order matters: the usage-limit rule reads the trigger lines that the counting entered,
 * and trimming needs the final count. Run moves fResult out on return, so an analyzer serves a
 * single run.
 */
#include "engine/PromoAnalyzer.h"

#include <algorithm>

#include "base/TextUtils.h"
#include "catalogue/PromoEnums.h"
#include "catalogue/kPromoCampaign.h"
#include "catalogue/kPromoDefinition.h"
#include "document/kPromoDocument.h"
#include "engine/BasketPromos.h"
#include "engine/EligibilityRules.h"
#include "engine/PromoDecisionSink.h"
#include "engine/TriggerArithmetic.h"
#include "engine/UsageLimitTrace.h"
#include "engine/UseTrackingText.h"
#include "engine/kPromoEngine.h"
#include "evaluation/ConflictingUse.h"
#include "evaluation/LineUseTracking.h"
#include "evaluation/kPromoSolverSub2Item.h"

namespace promoe {

namespace {

UpperText TypeName(tkPromoTriggerType aType) { return UpperText{EnumName(aType)}; }

}  // namespace

// aItem.fDefinition must not be null, since it is dereferenced here. The engine, document and item
// are held as references and have to outlive the analyzer. fResult exists from the start, so a
// candidate rejected before its first trigger still gives the caller a result object.
PromoAnalyzer::PromoAnalyzer(const kPromoEngine& aEngine, kPromoDocument& aDocument, const kPromoSolverSub2Item& aItem)
    : DocumentTrace(aEngine, aDocument.fId),
      fEngine(aEngine),
      fDocument(aDocument),
      fItem(aItem),
      fDefinition(*aItem.fDefinition),
      fResult(std::make_unique<kAnalyzePromoResult>(&aItem)) {}

std::unique_ptr<kAnalyzePromoResult> PromoAnalyzer::Run() {
  if (!IsEligible()) return std::move(fResult);
  int32_t lTriggerNr = 0;
  int32_t lUnmetTrigger = 0;  // the first trigger that counted nothing
  for (const kPromoTrigger& lTrigger : fDefinition.fTriggerList) {
    ++lTriggerNr;
    Trace("Trigger Nr [", lTriggerNr, "] [", TypeName(lTrigger.fType), "]  lCount [0] QuantityOnSameProduct [",
          FlagText(lTrigger.fQuantityOnSameProduct), "]");
    // Filled only by CountSameProductQuantity; for the other trigger types it stays empty and
    // CombineCount leaves the per-product counts alone.
    CountByProduct lCountByProduct;
    int32_t lCount = 0;
    switch (lTrigger.fType) {
      case tkPromoTriggerType::OnProductQuantity:
        lCount = lTrigger.fQuantityOnSameProduct ? CountSameProductQuantity(lTrigger, lTriggerNr, lCountByProduct)
                                                 : CountProductQuantity(lTrigger, lTriggerNr);
        break;
      case tkPromoTriggerType::OnProductAmount:
        lCount = CountProductAmount(lTrigger, lTriggerNr);
        break;
      case tkPromoTriggerType::OnCouponType:
        lCount = CountCouponType(lTrigger, lTriggerNr);
        break;
      case tkPromoTriggerType::OnPaymentType:
        lCount = CountPaymentType(lTrigger, lTriggerNr);
        break;
    }
    CombineCount(lTrigger, lTriggerNr, lCount, lCountByProduct);
    if (lCount == 0 && lUnmetTrigger == 0) lUnmetTrigger = lTriggerNr;
    // Returns before the flag is copied into the result below, so this path does not write
    // fResult->fPromoTriggerable even when the triggers were met. Use already marked is not undone
    // here.
    if (ReachedPeriodUsageLimit()) return std::move(fResult);
    // Without an or condition one failed trigger settles the outcome, so the remaining triggers
    // are not counted and take nothing. With or, the flag can still turn true: counts of 0 and
    // then 2 end as triggerable.
    if (!fPromoTriggerable && fDefinition.fTriggerComponentsCondition != tkPromoTriggerCondition::condition_or) break;
  }
  // Copied before the usage-limit rule can clear the flag, so that a stop is reported under the
  // right rule.
  const bool lTriggersMet = fPromoTriggerable;
  if (fPromoTriggerable && !fDefinition.fUsageLimitRule_Code.empty()) CheckUsageLimitRule();
  // Most candidates stop here: the detail is made only when someone listens.
  if (!fPromoTriggerable && fDocument.fDecisionSink)
    Stopped(lTriggersMet ? Rule::UsageLimitRule : Rule::Triggers, lTriggersMet ? "" : std::to_string(lUnmetTrigger));
  fResult->fPromoTriggerable = fPromoTriggerable;
  Trace("Promotion ", fDefinition.fCode,
        " => CleanTriggersNotInvolved = ", FlagText(fDefinition.fCleanTriggersNotInvolved));
  if (fDefinition.fCleanTriggersNotInvolved && fPromoTriggerable) TrimToPromoCount();
  return std::move(fResult);
}

// The order of the checks decides which reason is reported, because the first failure returns: a
// candidate that is both ignored and inactive is reported as ignored.
bool PromoAnalyzer::IsEligible() {
  const std::vector<std::string>& lApplied = fDocument.fPromoAppliedToThisDocument;
  if (Lines().IsApplied(lApplied, fDefinition.fCode)) {
    NotApplied(Rule::AlreadyApplied, "", " is already applied to the document");
    return false;
  }
  if (fDefinition.fStrictlyNotCumulative && CanConflictWithUse(fDefinition)) {
    for (const std::string& lCode : lApplied) {
      if (!IsConflictingUse(fDefinition, lCode, Lines().Find(lCode))) continue;
      NotApplied(Rule::NotCumulative, lCode, " is strictly not cumulative with promo ", lCode);
      return false;
    }
  }
  if (IsPromoToIgnore(fDocument.fPromosToIgnore, fDefinition)) {
    NotApplied(Rule::Ignored, "", " has to be ignored (PromosToIgnore stated in the document)");
    return false;
  }
  std::string lReason;
  if (!fItem.IsActive(fDocument.fDateTime, fDocument.fDeliveryDateTime, fDocument.fChannel, lReason)) {
    NotApplied(Rule::Inactive, lReason, " is inactive : ", lReason);
    return false;
  }
  const std::string& lLoyaltyCustomer = fDocument.fLoyaltyCustomer.fCode;
  const std::string& lLoyaltyCluster = fDefinition.fLoyaltyCustomers_Cluster_Code;
  // A loyalty cluster demands a card: an empty loyalty code fails at once, without asking the
  // engine. The customer cluster further down differs, as it passes even an empty customer code to
  // IsCustomerValid.
  if (!lLoyaltyCluster.empty() &&
      (lLoyaltyCustomer.empty() ||
       !fEngine.IsLoyaltyCustomerValid(lLoyaltyCluster, fDocument.fId, fDocument.fStore, lLoyaltyCustomer))) {
    NotApplied(Rule::LoyaltyCustomer, lLoyaltyCustomer, " is not enabled for loyalty customer [", lLoyaltyCustomer,
               "]");
    return false;
  }
  if (!lLoyaltyCustomer.empty() && !fDefinition.fAvailableToSuspendedCustomers &&
      IsSuspendedCustomer(fDocument.fLoyaltyCustomer)) {
    NotApplied(Rule::SuspendedCustomer, lLoyaltyCustomer,
               " is enabled only for not suspended customer. The loyalty customer [", lLoyaltyCustomer,
               "] is actually sospended");
    return false;
  }
  const std::string& lCustomer = fDocument.fCustomer.fCode;
  const std::string& lCustomerCluster = fDefinition.fCustomers_Cluster_Code;
  if (!lCustomerCluster.empty() &&
      !fEngine.IsCustomerValid(lCustomerCluster, fDocument.fId, fDocument.fStore, lCustomer)) {
    NotApplied(Rule::Customer, lCustomer, " is not enabled for customer [", lCustomer, "]");
    return false;
  }
  if (!lCustomer.empty() && !fDefinition.fAvailableToSuspendedCustomers && IsSuspendedCustomer(fDocument.fCustomer)) {
    NotApplied(Rule::SuspendedCustomer, lCustomer, " is enabled only for not suspended customer. The customer [",
               lCustomer, "] is actually sospended");
    return false;
  }
  return true;
}

void PromoAnalyzer::Stopped(Rule aRule, const std::string& aDetail) {
  if (fDocument.fDecisionSink) fDocument.fDecisionSink->Stopped(fDefinition.fCode, aRule, aDetail);
}

// Defined out of line because the NotApplied template in the header needs the code, while
// kPromoDefinition is only forward declared there.
const std::string& PromoAnalyzer::DefinitionCode() const { return fDefinition.fCode; }

// Folds one trigger's count into the running result in two separate ways: as a number of times
// (the promotion count and the counts by product) and as a yes or no (fPromoTriggerable). When the
// triggers of a recursive definition count 2 and 3, the promotion count ends as 3 with
// operator_max, 5 with operator_add and 2 otherwise.
void PromoAnalyzer::CombineCount(const kPromoTrigger& aTrigger, int32_t aTriggerNr, int32_t aCount,
                                 const CountByProduct& aCountByProduct) {
  kAnalyzePromoResult& lResult = *fResult;
  const int32_t lCount = aCount;
  Trace("|-> Result.TriggerProductQty BEFORE [", lResult.fTriggerProductQty, "]");
  Trace("|-> Result.PromoCount BEFORE [", lResult.fPromoCount, "] lCount [", lCount, "]");
  // A trigger ignored in the recursive count leaves the numbers alone but still takes part in the
  // flag further down.
  if (!aTrigger.fIgnoreInRecursiveCount) {
    int32_t (*lOperation)(int32_t, int32_t);
    const tkPromoRecursiveCountOperator lOperator = fDefinition.fRecursiveCountOperator;
    // A negative promotion count means that no trigger has contributed yet. The first contribution
    // has to replace it, as a minimum would keep the negative number and a sum would be off by it.
    if (lResult.fPromoCount < 0) {
      Trace("   |-> Result.PromoCount := lCount [", lCount, "]");
      lOperation = [](int32_t, int32_t aNew) { return aNew; };
    } else if (IsRecursive() && lOperator == tkPromoRecursiveCountOperator::operator_max) {
      Trace("   |-> Result.PromoCount := Max(Result.PromoCount [", lResult.fPromoCount, "],lCount [", lCount, "])");
      lOperation = [](int32_t aOld, int32_t aNew) { return std::max(aOld, aNew); };
    } else if (IsRecursive() && lOperator == tkPromoRecursiveCountOperator::operator_add) {
      Trace("   |-> Result.PromoCount := Result.PromoCount + lCount [", lCount, "]");
      lOperation = [](int32_t aOld, int32_t aNew) { return aOld + aNew; };
    } else {
      Trace("   |-> Result.PromoCount := Min(Result.PromoCount [", lResult.fPromoCount, "],lCount [", lCount, "])");
      lOperation = [](int32_t aOld, int32_t aNew) { return std::min(aOld, aNew); };
    }
    lResult.fPromoCount = lOperation(lResult.fPromoCount, aCount);
    // The operation chosen for the total also serves each product, but only one that is already in
    // the table is combined. With the minimum, A 3 and B 1 followed by A 2 give A 2 and B 1: a
    // product missing from the later trigger keeps its count.
    for (const auto& [lProduct, lProductCount] : aCountByProduct) {
      const auto [lEntry, lAdded] = lResult.fPromoCountByProduct.emplace(lProduct, lProductCount);
      if (!lAdded) lEntry->second = lOperation(lEntry->second, lProductCount);
    }
  }
  Trace("|-> Result.PromoCount AFTER [", lResult.fPromoCount, "]");
  Trace("|-> lPromoTriggerable BEFORE [", FlagText(fPromoTriggerable), "]");
  // The first trigger assigns the flag instead of combining it: the flag starts false, so an and
  // with it could never become true.
  if (aTriggerNr == 1) {
    Trace("   |-> lPromoTriggerable := (lCount [", lCount, "] > 0)");
    fPromoTriggerable = aCount > 0;
  } else if (fDefinition.fTriggerComponentsCondition == tkPromoTriggerCondition::condition_or) {
    Trace("   |-> lPromoTriggerable := lPromoTriggerable or (lCount [", lCount, "] > 0)");
    fPromoTriggerable = fPromoTriggerable || aCount > 0;
  } else {
    Trace("   |-> lPromoTriggerable := lPromoTriggerable and (lCount [", lCount, "] > 0)");
    fPromoTriggerable = fPromoTriggerable && aCount > 0;
  }
  Trace("|-> lPromoTriggerable AFTER [", FlagText(fPromoTriggerable), "]");
}

// True ends the analysis. A limit below 1 means no limit, and a definition with a usage-limit rule
// is left to CheckUsageLimitRule.
bool PromoAnalyzer::ReachedPeriodUsageLimit() {
  const int32_t lLimit = fDefinition.fPeriodUsageLimit;
  if (lLimit < 1 || !fDefinition.fUsageLimitRule_Code.empty()) return false;
  const kPromoCampaign& lCampaign = *fItem.fCampaign;
  const int32_t lUsage = fEngine.Loader().GetPromoDefinitionUsage(
      fDefinition, lCampaign.fValidityDateRanges, fDocument.fStore, fDocument.fLoyaltyCustomer.fCode,
      fDocument.fCustomer.fCode, fDocument.fUsageItemsToIgnore, fDocument.fDeliveryDateTime,
      lCampaign.fDeliveryDateRanges);
  fResult->fPromoDefinitionPeriodUsage = lUsage;
  Trace("Promo Definition Period Usage [", lUsage, "] Period Usage Limit [", lLimit, "]");
  // Usage equal to the limit already stops the promotion: with a limit of 3, a usage of 2 passes
  // and a usage of 3 does not.
  if (lUsage < lLimit) return false;
  NotApplied(Rule::PeriodUsageLimit, std::to_string(lUsage) + " >= " + std::to_string(lLimit),
             " has reached the period usage limit Period Usage [", lUsage, "] >=  Limit [", lLimit, "]");
  return true;
}

void PromoAnalyzer::CheckUsageLimitRule() {
  const std::string& lRule = fDefinition.fUsageLimitRule_Code;
  const std::string& lCouponType = fDefinition.fCouponTypeUsedToLimitPromo;
  const std::string lBarCode = fResult->fTriggerLines.GetCouponBarCodeWithSpecificCouponType(lCouponType);
  std::string lError;
  const tZR_PromoUsageLimit lLimit = fEngine.Loader().GetPromoDefinitionUsageByRule(
      fDefinition, lRule, fDocument.fStore, fDocument.fLoyaltyCustomer.fCode, fDocument.fDeliveryDateTime,
      fDocument.fCustomer.fCode, lCouponType, lBarCode, fDocument.fUsageItemsToIgnore,
      ToBasketPromos(fDocument.fPromoDefinitionApplied), lError);
  // The whole answer is kept for the caller, because a remainder above zero does not lower the
  // promotion count here.
  fResult->fPromoUsageLimit = std::make_unique<tZR_PromoUsageLimit>(lLimit);
  Trace("|-> GetPromoDefinitionUsageByRule promodefinition [", fDefinition.fCode, "] usagelimitrule [", lRule,
        "] store [", fDocument.fStore, "] loyaltycustomer [", fDocument.fLoyaltyCustomer.fCode, "] customer [",
        fDocument.fCustomer.fCode, "] deliverydatetime [] coupontype [", lCouponType, "] couponbarcode [", lBarCode,
        "] => lError [", lError, "]");
  TraceUsageLimitAnswer(fEngine, fDocument.fId, lLimit);
  if (!lLimit.fApplyLimit) return;
  // Each remainder is read only when its own apply flag is set, so a zero under a limit that does
  // not apply blocks nothing. The three tests are independent, and one exhausted limit is enough
  // to clear the flag.
  if (lLimit.fApplyLimitNr && lLimit.fRemainingNr == 0) {
    fPromoTriggerable = false;
    TraceDecision("|-> lPromoTriggerable = false [due to remaining nr = 0]");
  }
  if (lLimit.fApplyLimitDiscountAmount && lLimit.fRemainingDiscountAmount.IsZero()) {
    fPromoTriggerable = false;
    TraceDecision("|-> lPromoTriggerable = false [due to RemainingDiscountAmount = 0]");
  }
  if (lLimit.fApplyLimitAmountBeforeDiscount && lLimit.fRemainingAmountBeforeDiscount.IsZero()) {
    fPromoTriggerable = false;
    TraceDecision("|-> lPromoTriggerable = false [due to RemainingAmountBeforeDiscount = 0]");
  }
}

// Needed because each trigger marked use for its own count, while the promotion may end with a
// lower one. If trigger 1 requires 2 and counts 3, it has taken 6; if trigger 2 then counts 1 and
// the minimum applies, trigger 1 is to keep only 1 x 2 = 2. Payment use is not touched, as only
// trigger lines are visited.
void PromoAnalyzer::TrimToPromoCount() {
  const std::string& lCode = fDefinition.fCode;
  const int32_t lPromoCount = fResult->fPromoCount;
  Trace("Promotion ", lCode, " => we have to clean the temp cumulative data based on recursive count");
  Trace(
      "   Cycle the trigger => For each trigger keep in the cumulative data the quantity = trigger quantity * Promo "
      "count");
  int32_t lTriggerNr = 0;
  for (const kPromoTrigger& lTrigger : fDefinition.fTriggerList) {
    ++lTriggerNr;
    Currency lQuantity = Times(lPromoCount, lTrigger.fProductsQuantity);
    Currency lAmount = Times(lPromoCount, lTrigger.fProductsAmount);
    Trace("   |-> Trigger NR [", lTriggerNr, "] [", TypeName(lTrigger.fType), "] Trigger.ProductsQuantity [",
          lTrigger.fProductsQuantity, "] Trigger.ProductsAmount [", lTrigger.fProductsAmount, "] PromoCount [",
          lPromoCount, "]");
    Trace("       lTriggerQuantity [", lQuantity,
          "] := lTrigger.ProductsQuantity * aAnalyzePromoResult.PromoCount => To confirm in Temp Recursive Data");
    Trace("       lTriggerAmount [", lAmount,
          "] := lTrigger.ProductsAmount * aAnalyzePromoResult.PromoCount => To confirm in Temp Recursive Data");
    // Both totals are set once per trigger and carried from line to line, so the trigger lines
    // share them in order instead of each line being granted the full amount.
    for (kPromoDocumentLine* lLine : fResult->fTriggerLines) {
      Trace("       |-> Line [", lLine->fId, "] Product [", lLine->fCode, "]");
      Trace("         |-> ConfirmLineUseByTrigger lTriggerNr[", lTriggerNr, "] lTriggerQuantity[", lQuantity,
            "] lTriggerAmount[", lAmount, "]");
      CleanTempLineUseByTrigger(*lLine, lTriggerNr, lQuantity, lAmount);
      Trace("         |-> Remaining lTriggerQuantity [", lQuantity, "]");
      Trace("         |-> Remaining lTriggerAmount [", lAmount, "]");
    }
  }
  Trace("   Cleart Triggers Not Used");
  // Has to follow the trimming of all triggers, because one line may serve several of them and its
  // remaining use is final only then.
  fResult->ClearTriggersNotUsed(lCode);
  for (const kPromoDocumentLine* lLine : fResult->fTriggerLines) {
    Trace(" |-> Line [", lLine->fId, "] Product [", lLine->fCode, "]");
    TraceLineUse(*lLine, "   ");
  }
}

void PromoAnalyzer::TraceLineUse(const kPromoDocumentLine& aLine, std::string_view aIndent) const {
  Trace(aIndent, "|-> CumulativeData ", TraceCumulativeData{aLine.fCumulativeData});
  Trace(aIndent, "|-> TempCumulativeData ", TraceCumulativeData{aLine.fTempCumulativeData});
}

// The position set tells whether a line of the same fId is in without searching fTriggerLines. Set
// and list must grow together, so new trigger lines have to come through here.
void PromoAnalyzer::EnterTriggerLine(kPromoDocumentLine& aLine) {
  if (fEnteredTriggerLines.Insert(Lines().SameIdPosition(aLine))) fResult->fTriggerLines.Add(aLine);
}

bool PromoAnalyzer::IsEnteredTriggerLine(const kPromoDocumentLine& aLine) {
  return !fEnteredTriggerLines.Empty() && fEnteredTriggerLines.Contains(Lines().SameIdPosition(aLine));
}

// A cleaning definition that is not recursive also takes an exact amount: with a count of 1 and a
// requirement of 2 it takes 2 and leaves the rest of the lines' quantity free.
bool PromoAnalyzer::CountedConsumption() const { return IsRecursive() || fDefinition.fCleanTriggersNotInvolved; }

bool PromoAnalyzer::IsRecursive() const { return fDefinition.fPromoType == tkPromoType::recursive; }

}  // namespace promoe
