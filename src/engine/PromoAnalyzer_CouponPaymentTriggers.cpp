/*
 * Counts how often the document's coupons or payments satisfy a trigger and marks what that count
 * takes from them. Both methods work in two passes: the first sums what is still available per
 * code and keeps the lines or payments behind each sum, the second compares each sum with its
 * requirement, sets the count and consumes only from the entries of that code. Their effects
 * differ: coupon lines become trigger lines and are consumed through ConsumeQuantity, while
 * payment use is added directly and never shows among the trigger lines.
 */
#include <algorithm>
#include <limits>
#include <string_view>

#include "catalogue/kPromoDefinition.h"
#include "document/kPromoDocument.h"
#include "engine/InsertionOrderedMap.h"
#include "engine/PaymentUseTracking.h"
#include "engine/PromoAnalyzer.h"
#include "engine/TriggerArithmetic.h"
#include "engine/UseTrackingText.h"
#include "engine/kPromoEngine.h"

// Triggers on the coupon lines and on the payments of the document. Both look at the whole document,
// not only at the promotion's candidate lines. Received quantities and amounts are summed per coupon
// type or payment code in order of first appearance in the document; when several codes satisfy the
// trigger, the last one visited sets the count.

namespace promoe {

namespace {

// A coupon type or payment code found among the trigger's types matches an Included trigger; one not
// found matches an Excluded trigger (which therefore never counts: only found codes count).
bool Matches(bool aFound, tkPromoSelectRule aSelectRule) {
  return aFound == (aSelectRule == tkPromoSelectRule::Included);
}

}  // namespace

// Each coupon type that reaches its requirement consumes for its own count, whichever count is
// returned in the end. In a recursive definition where type A has 4 coupons and needs 2, and type
// B has 3 and needs 1, A takes 4, B takes 3 and the result is 3.
int32_t PromoAnalyzer::CountCouponType(const kPromoTrigger& aTrigger, int32_t aTriggerNr) {
  struct CouponsReceived {
    int64_t fQuantity = 0;
    std::vector<TriggerLine> fLines;
  };
  InsertionOrderedMap<CouponsReceived> lReceived;
  std::vector<TriggerLine> lKept;
  for (kPromoDocumentLine* lLine : fDocument.fLines) {
    if (!lLine->IsCouponLine()) continue;
    Trace("|-> Line [", lLine->fId, "] Coupon [", lLine->fCode, "] Quantity [", lLine->fQuantity, "]");
    int32_t lRequired = 0;
    if (!Matches(kPromoEngine::FindCouponType(aTrigger.fCouponTypes, lLine->fCode, lRequired), aTrigger.fSelectRule)) {
      Trace("   |-> NOT IN TRIGGER");
      continue;
    }
    const Currency lAvailable = AvailableQuantity(aTrigger, *lLine);
    CouponsReceived& lCoupons = lReceived[lLine->fCode];
    // Availability is truncated line by line before it is added, so two lines with 1.5 each give
    // 2, not 3. The untruncated value is what goes on to consumption.
    lCoupons.fQuantity += lAvailable.Trunc();
    Trace("   |-> lRemainingQty [", lAvailable, "] lQtyInt [", lCoupons.fQuantity, "]");
    lCoupons.fLines.push_back({lLine, lAvailable});
    lKept.push_back({lLine, lAvailable});
  }
  int32_t lCount = 0;
  bool lKeptEntered = false;  // every matching coupon line enters once some coupon type satisfies the trigger
  Trace("|-> Cycle Summary Copun Type Received");
  for (const auto& [lCouponType, lCoupons] : lReceived) {
    const int64_t lReceivedQuantity = lCoupons.fQuantity;
    int32_t lRequired = 0;
    // Looks the type up again to get its requirement, and drops the types that an Excluded trigger
    // collected in the first pass, as those have none.
    if (!kPromoEngine::FindCouponType(aTrigger.fCouponTypes, lCouponType, lRequired) || lReceivedQuantity < lRequired)
      continue;
    Trace("   |-> Coupon Type [", lCouponType, "] Quantity Received [", lReceivedQuantity, "] Quantity Required [",
          lRequired, "]");
    // A recursive definition counts whole multiples, or each received coupon when the requirement
    // is below 1, which also avoids a division by zero. With a requirement of 0 the quantity to
    // take is 0, so counted consumption marks nothing.
    if (!IsRecursive())
      lCount = 1;
    else
      lCount = CappedCount(lRequired >= 1 ? lReceivedQuantity / lRequired : lReceivedQuantity);
    if (!lKeptEntered)
      for (const TriggerLine& lKeptLine : lKept) EnterTriggerLine(*lKeptLine.fLine);
    lKeptEntered = true;
    if (!CountedConsumption() && lCount < 1) continue;
    const Currency lToTake =
        Currency::FromFormula(static_cast<long double>(lCount) * static_cast<long double>(lRequired));
    TraceConsumption("   |-> CASE Recursive OR CleanTriggersNotInvolved =>  lTriggerQuantityUsedToSplit [", lToTake,
                     "] = (lCount [", lCount, "] * lCouponQuantityRequired [", lRequired, "])");
    ConsumeQuantity(lCoupons.fLines, aTriggerNr, lToTake, "Coupon");
  }
  return lCount;
}

// For a recursive definition that requires 20.00 of a code, payments of 30.00 and 20.00 sum to
// 50.00 and give a count of 2. The 40.00 to take then comes as 30.00 from the first payment and
// 10.00 from the second.
int32_t PromoAnalyzer::CountPaymentType(const kPromoTrigger& aTrigger, int32_t aTriggerNr) {
  struct PaymentsReceived {
    Currency fAmount;
    std::vector<TriggerPayment> fPayments;
  };
  InsertionOrderedMap<PaymentsReceived> lReceived;
  for (const auto& lPayment : fDocument.fPayments) {
    Trace("|-> Payment [", lPayment->fId, "] Code [", lPayment->fCode, "] Amount [", lPayment->fAmount, "]");
    Currency lRequired;
    if (!Matches(kPromoEngine::FindTenderType(aTrigger.fTenderTypes, lPayment->fCode, lRequired),
                 aTrigger.fSelectRule)) {
      Trace("   |-> NOT IN TRIGGER");
      continue;
    }
    const Currency lAvailable = GetTransactionAmount(*lPayment, fDefinition, Lines());
    PaymentsReceived& lPayments = lReceived[lPayment->fCode];
    lPayments.fAmount += lAvailable;
    Trace("   |-> lRemainingAmount [", lAvailable, "] lPaidAmount [", lPayments.fAmount, "]");
    // The raw pointer borrows the payment from fDocument.fPayments, which must not change until
    // the second pass is over.
    lPayments.fPayments.push_back({lPayment.get(), lAvailable});
  }
  int32_t lCount = 0;
  Trace("|-> Cycle Summary Payments Type Received");
  for (const auto& [lCode, lPayments] : lReceived) {
    const Currency lReceivedAmount = lPayments.fAmount;
    Currency lRequired;
    if (!kPromoEngine::FindTenderType(aTrigger.fTenderTypes, lCode, lRequired) || lRequired > lReceivedAmount) continue;
    Trace("   |-> Payment Type [", lCode, "] Amount Received [", lReceivedAmount, "] Amount Required [", lRequired,
          "]");
    // A requirement of zero or less counts 1 instead of dividing; the amount to take is then not
    // positive, and counted consumption marks nothing.
    if (!IsRecursive())
      lCount = 1;
    else
      lCount = lRequired > Currency() ? CappedCount(lReceivedAmount.Units() / lRequired.Units()) : 1;
    const bool lCounted = CountedConsumption();
    Currency lToTake = Currency::FromFormula(static_cast<long double>(lCount) * lRequired.AsLongDouble());
    if (lCounted)
      Trace("   |-> CASE Recursive OR CleanTriggersNotInvolved => lTriggerAmountUsedToSplit [", lToTake,
            "] = (lCount [", lCount, "] * lPaymentAmountRequired [", lRequired, "])");
    else
      Trace("|-> CASE NOT Recursive AND NOT CleanTriggersNotInvolved => All the trigger lines are involved");
    for (const TriggerPayment& lKeptPayment : lPayments.fPayments) {
      kPromoDocumentPayment& lPayment = *lKeptPayment.fPayment;
      // Counted consumption ends once the requirement is covered and leaves later payments of the
      // code untouched. Whole consumption ignores lToTake and goes through them all.
      if (lCounted && lToTake <= Currency()) break;
      const auto TraceUse = [&](std::string_view aLabel, Currency aAmount) {
        Trace("   |-> AddTransactionAmountUse => Payment [", lPayment.fId, "] Code [", lCode, "]", aLabel, aAmount,
              "]");
      };
      if (lCounted) {
        const Currency lUsed = std::min(lToTake, lKeptPayment.fAvailable);
        if (lUsed > Currency()) {
          AddTransactionAmountUse(lPayment, fDefinition.fCode, lUsed);
          TraceUse(" lTriggerAmountLineUsed [", lUsed);
        }
        lToTake = std::max(Currency(), lToTake - lUsed);
      } else if (lKeptPayment.fAvailable > Currency()) {
        AddTransactionAmountUse(lPayment, fDefinition.fCode, lKeptPayment.fAvailable);
        TraceUse(" lRemainingAmount [", lKeptPayment.fAvailable);
      }
      Trace("   |-> CumulativeData (Temp) ", TracePaymentCumulativeData{lPayment.fTempCumulativeData});
      Trace("   |-> CumulativeData ", TracePaymentCumulativeData{lPayment.fCumulativeData});
    }
  }
  return lCount;
}

}  // namespace promoe
