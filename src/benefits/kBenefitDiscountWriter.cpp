/*
 * Turns a computed discount into a record and keeps the running totals that go with it.
 * DistributeAmount cuts a total into line shares and hands each positive one to WriteDiscount,
 * which either changes the document line through AddDiscount or, in a simulation, only queues a
 * copy in fSimulationDiscounts through AddSimulationDiscount. The caller's TAmountWalk carries the
 * usage limit, the group and the success flag across these steps. AddDiscount lowers the line's
 * net amount, so a calculator must take what it needs from that amount before it writes.
 */
#include <algorithm>
#include <memory>
#include <string>

#include "benefits/ItemCounting.h"
#include "benefits/TAmountWalk.h"
#include "benefits/kProgressiveDistribution.h"
#include "benefits/kPromoBenefitManager.h"
#include "catalogue/kPromoBenefit.h"
#include "catalogue/kPromoCampaign.h"
#include "catalogue/kPromoDefinition.h"
#include "document/kPromoDocument.h"
#include "document/kPromoDocumentLine.h"
#include "evaluation/LineUseTracking.h"
#include "evaluation/kPromoSolverSub2Item.h"

// What the amount, fixed-price and global-amount calculators share: writing a discount (or its
// simulated copy) and spreading a total discount over lines in proportion to their amounts.
//
// The records a benefit leaves on the document: discounts on lines (or their simulated copies) and
// the free choice of items.

namespace promoe {

// The counts per product apply only when the benefit targets the triggers, groups them by product
// and a filled map was given. The pointer is tested before empty() is called on it, so a null map
// simply answers false.
bool kPromoBenefitManager::HasPromoCountByProduct() const {
  return fPromoBenefit->fTarget == tkPromoBenefitTarget::Triggers && fPromoBenefit->fGroupByTriggerLinesProduct &&
         fPromoCountByProduct && !fPromoCountByProduct->empty();
}

// Without fLinesToApplyDiscount the answer is false whatever the split type is, and FixedUnitPrice
// then leaves the discount on the benefit lines.
bool kPromoBenefitManager::HasDiscountSplitOverTriggerLines() const {
  return fPromoBenefit->fDiscountSplitType != tkDiscountSplitType::OnlyOnBenefitLines && fLinesToApplyDiscount;
}

// The amount before discount and the quantity used reach only a real discount. The simulated one
// takes neither, so a simulation leaves the line's net amount and its use records as they were.
void kPromoBenefitManager::WriteDiscount(kPromoDocumentLine& aLine, const std::string& aGroup, Currency aPercentage,
                                         Currency aAmount, Currency aAmountBeforeDiscount, Currency aQuantityUsed,
                                         bool aSumQuantityUsed) {
  if (fSimulateBenefitApplication) {
    LogBenefitStep("   |-> Is a Simulation DO NOT AddDiscount");
    AddSimulationDiscount(aLine, aGroup, aPercentage, aAmount, tkPromoDiscountBasedOn::UnitSpecialPrice,
                          std::string(), Currency());
  } else {
    AddDiscount(aLine, aGroup, aPercentage, aAmount, aAmountBeforeDiscount, aQuantityUsed, aSumQuantityUsed,
                tkPromoDiscountBasedOn::UnitSpecialPrice, std::string(), Currency());
  }
  fBenefitWithDiscount = true;
}

bool kPromoBenefitManager::DistributeAmount(TAmountWalk& aWalk, const kPromoDocumentLines& aLines,
                                            Currency aDiscount, Currency aTotalAmount, tkRatioPrecision aPrecision,
                                            Currency aItemsToInvolve, bool aItemsEndTheWalk,
                                            const TAmountShareOf& aShareOf) {
  // The ratio is taken against this total, so zero has to leave before the distribution is built;
  // aWalk stays unchanged.
  if (aTotalAmount.IsZero()) {
    LogBenefitStep("   TotalAmount [0] => nothing to distribute");
    return false;
  }
  kProgressiveDistribution lDistribution(aDiscount, aTotalAmount, aPrecision);
  LogBenefitStep("   Distribution => TotalDiscount [", aDiscount, "] TotalAmount [", aTotalAmount, "] Ratio [",
                 lDistribution.RatioText(), "]");
  Currency lItemsToInvolve = aItemsToInvolve;
  bool lResult = false;
  for (size_t i = 0; i < aLines.Count(); ++i) {
    // With aItemsEndTheWalk false, the count is still handed to aShareOf and lowered, but it no
    // longer stops the loop.
    if (aItemsEndTheWalk && lItemsToInvolve <= Currency()) break;
    kPromoDocumentLine& lLine = aLines[i];
    const TAmountShare lShare = aShareOf(lLine, lItemsToInvolve);
    // The line that uses up the items takes what is left, like the last line of the list.
    const bool lFinal =
        i + 1 == aLines.Count() || (aItemsEndTheWalk && lItemsToInvolve - lShare.fQuantity <= Currency());
    const Currency lDiscount = lDistribution.Next(lShare.fAmount, lFinal);
    LogBenefitStep("   Line [", lLine.fId, "] Quantity [", lShare.fQuantity, "] LineAmount [", lShare.fAmount,
                   "] Discount [", lDiscount, "]",
                   (lFinal ? " := TotalDiscount - Given" : " := RoundToCents(Progressive * Ratio - Given)"));
    // A share that rounds to nothing writes no record and uses up no items, so they stay available
    // to the next line.
    if (lDiscount <= Currency()) continue;
    aWalk.fUsageLimit.LowerAmountBeforeDiscount(lShare.fAmount);
    WriteDiscount(lLine, aWalk.fGroup, Currency(), lDiscount, lShare.fAmount, lShare.fQuantity, false);
    // The discount is added up here, while the amount before discount is copied, since the walk
    // already holds that one as a total.
    fTotalDiscountAmount += lDiscount;
    fTotalAmountBeforeDiscount = aWalk.fTotalAmountBeforeDiscount;
    lItemsToInvolve = std::max(Currency(), lItemsToInvolve - lShare.fQuantity);
    lResult = true;
  }
  // The walk remembers success from earlier calls; the return value speaks for this call alone.
  aWalk.fResult = aWalk.fResult || lResult;
  return lResult;
}

namespace {

// A line without a special price was discounted from its base price; its discount says so.
std::string BasedOnText(tkPromoDiscountBasedOn aBasedOn, const kPromoDocumentLine& aLine) {
  if (aBasedOn == tkPromoDiscountBasedOn::UnitSpecialPrice && aLine.fUnitSpecialPrice.IsZero())
    return std::string(EnumName(tkPromoDiscountBasedOn::UnitBasePrice));
  return std::string(EnumName(aBasedOn));
}

}  // namespace

// The item's definition and campaign are read without a check and must be set. The record goes to
// the line, which owns it from then on.
void kPromoBenefitManager::AddDiscount(kPromoDocumentLine& aLine, const std::string& aGroup, Currency aPercentage,
                                       Currency aAmount, Currency aAmountBeforeDiscount, Currency aQuantityUsed,
                                       bool aSumQuantityUsed, tkPromoDiscountBasedOn aBasedOn,
                                       const std::string& aBasedOnSpecificPriceList, Currency aBasedOnSpecificPrice) {
  const kPromoDefinition& lDefinition = *fItem->fDefinition;
  auto lDiscount = std::make_unique<kPromoDocumentDiscount>();
  // Numbered from the discounts already on the line, so the id must be taken before the push_back
  // below: a line with two discounts gets "3".
  lDiscount->fId = std::to_string(aLine.fDiscounts.size() + 1);
  lDiscount->fCampaign = fItem->fCampaign->fSalesPromoCampaign_Code;
  lDiscount->fPromoDefinition = lDefinition.fCode;
  lDiscount->fSalesPromo = lDefinition.fSalesPromo_Code;
  lDiscount->fGroup = aGroup;
  lDiscount->fReasonCode = fPromoBenefit->fDiscountReasonCode_Code;
  lDiscount->fDescription = TranslatedReceiptDescription();
  lDiscount->fPercentage = aPercentage;
  lDiscount->fAmount = aAmount;
  lDiscount->fAmountBeforeDiscount = aAmountBeforeDiscount;
  lDiscount->fSource = "PE";
  lDiscount->fBasedOn = BasedOnText(aBasedOn, aLine);
  lDiscount->fBasedOnSpecificPriceList = aBasedOnSpecificPriceList;
  lDiscount->fBasedOnSpecificPrice = aBasedOnSpecificPrice;
  lDiscount->fUsageLimitRule = lDefinition.fUsageLimitRule_Code;
  lDiscount->fUsageLimitRuleCouponType = lDefinition.fCouponTypeUsedToLimitPromo;
  lDiscount->fUsageLimitRuleCouponBarCode = fTriggerCouponBarcode;
  aLine.fDiscounts.push_back(std::move(lDiscount));
  // Later calculations that start from fNetAmount see the line already reduced by this discount.
  aLine.fNetAmount -= aAmount;
  // A quantity of zero leaves the discount in place but records no use of the line.
  if (aQuantityUsed > Currency()) AddLineBenefitUse(aLine, lDefinition.fCode, aQuantityUsed, aSumQuantityUsed);
}

void kPromoBenefitManager::AddSimulationDiscount(const kPromoDocumentLine& aLine, const std::string& aGroup,
                                                 Currency aPercentage, Currency aAmount,
                                                 tkPromoDiscountBasedOn aBasedOn,
                                                 const std::string& aBasedOnSpecificPriceList,
                                                 Currency aBasedOnSpecificPrice) {
  const kPromoDefinition& lDefinition = *fItem->fDefinition;
  auto lDiscount = std::make_unique<kPromoDocumentDiscount>();
  // The number runs over all queued copies rather than per line, which is why the line is named
  // separately in fRefLineId.
  lDiscount->fId = std::to_string(fSimulationDiscounts.size() + 1);
  lDiscount->fRefLineId = aLine.fId;
  lDiscount->fCampaign = fItem->fCampaign->fSalesPromoCampaign_Code;
  lDiscount->fPromoDefinition = lDefinition.fCode;
  lDiscount->fSalesPromo = lDefinition.fSalesPromo_Code;
  lDiscount->fGroup = aGroup;
  lDiscount->fReasonCode = fPromoBenefit->fDiscountReasonCode_Code;
  lDiscount->fDescription = fPromoBenefit->fReceiptDescription;
  lDiscount->fPercentage = aPercentage;
  lDiscount->fAmount = aAmount;
  lDiscount->fSource = "PE";
  lDiscount->fBasedOn = BasedOnText(aBasedOn, aLine);
  lDiscount->fBasedOnSpecificPriceList = aBasedOnSpecificPriceList;
  lDiscount->fBasedOnSpecificPrice = aBasedOnSpecificPrice;
  lDiscount->fUsageLimitRule = lDefinition.fUsageLimitRule_Code;
  lDiscount->fUsageLimitRuleCouponType = lDefinition.fCouponTypeUsedToLimitPromo;
  lDiscount->fUsageLimitRuleCouponBarCode = fTriggerCouponBarcode;
  fSimulationDiscounts.push_back(std::move(lDiscount));
}

}  // namespace promoe
