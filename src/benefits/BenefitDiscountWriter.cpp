/*
 * Records a benefit's discounts, either on the document lines or, in a simulation, in a separate
 * list. DistributeAmount walks the lines, asks a callback for a line's quantity and amount, turns
 * that amount into a part of the total discount and hands it to WriteDiscount, which picks
 * AddDiscount or AddSimulationDiscount by the simulation flag. A discount written on a line lowers
 * its net amount at once, so the line's share has to be computed before the write. The totals and
 * the walk's usage limit move on line by line as discounts are given.
 */
#include "benefits/BenefitDiscountWriter.h"

#include <algorithm>
#include <memory>
#include <string>

#include "benefits/AmountWalk.h"
#include "benefits/ProgressiveDistribution.h"
#include "benefits/ReceiptDescription.h"
#include "catalogue/kPromoBenefit.h"
#include "catalogue/kPromoCampaign.h"
#include "catalogue/kPromoDefinition.h"
#include "document/kPromoDocument.h"
#include "document/kPromoDocumentLine.h"
#include "document/kPromoDocumentLines.h"
#include "evaluation/LineUseTracking.h"
#include "evaluation/kPromoSolverSub2Item.h"

// Writing a discount (or its simulated copy) and spreading a total discount over lines in proportion to
// their amounts.

namespace promoe {

// Both routes pass UnitSpecialPrice as the basis, which BasedOnText may still turn into the base
// price. The simulated route gets neither the quantity used nor the amount before discount, so it
// records no benefit use.
void BenefitDiscountWriter::WriteDiscount(kPromoDocumentLine& aLine, const std::string& aGroup, Currency aPercentage,
                                          Currency aAmount, Currency aAmountBeforeDiscount, Currency aQuantityUsed,
                                          bool aSumQuantityUsed) {
  if (fApplication.fSimulateBenefitApplication) {
    fTrace.Step("   |-> Is a Simulation DO NOT AddDiscount");
    AddSimulationDiscount(aLine, aGroup, aPercentage, aAmount, tkPromoDiscountBasedOn::UnitSpecialPrice, std::string(),
                          Currency());
  } else {
    AddDiscount(aLine, aGroup, aPercentage, aAmount, aAmountBeforeDiscount, aQuantityUsed, aSumQuantityUsed,
                tkPromoDiscountBasedOn::UnitSpecialPrice, std::string(), Currency());
  }
  // Set on both routes, so a simulated benefit also counts as one that gave a discount.
  fTotals.fBenefitWithDiscount = true;
}

bool BenefitDiscountWriter::DistributeAmount(AmountWalk& aWalk, const kPromoDocumentLines& aLines, Currency aDiscount,
                                             Currency aTotalAmount, tkRatioPrecision aPrecision,
                                             Currency aItemsToInvolve, bool aItemsEndTheWalk,
                                             const AmountShareOf& aShareOf) {
  // The ratio divides by this total, so zero has to leave before the distribution is built.
  if (aTotalAmount.IsZero()) {
    fTrace.Step("   TotalAmount [0] => nothing to distribute");
    return false;
  }
  ProgressiveDistribution lDistribution(aDiscount, aTotalAmount, aPrecision);
  fTrace.Step("   Distribution => TotalDiscount [", aDiscount, "] TotalAmount [", aTotalAmount, "] Ratio [",
              lDistribution.RatioText(), "]");
  Currency lItemsToInvolve = aItemsToInvolve;
  bool lResult = false;
  for (size_t i = 0; i < aLines.Count(); ++i) {
    // Tested before a share is asked for, so a count of zero or less at the start writes nothing
    // and the answer is false.
    if (aItemsEndTheWalk && lItemsToInvolve <= Currency()) break;
    kPromoDocumentLine& lLine = aLines[i];
    const AmountShare lShare = aShareOf(lLine, lItemsToInvolve);
    // The line that uses up the items takes what is left, like the last line of the list.
    const bool lFinal =
        i + 1 == aLines.Count() || (aItemsEndTheWalk && lItemsToInvolve - lShare.fQuantity <= Currency());
    // Rounding works on the running total, as the trace formula below shows: 10.00 over three
    // lines of 10.00 gives 3.33, then 3.34 (6.67 - 3.33), then the remaining 3.33. Next runs
    // before the skip below, so a line whose part rounds to zero still adds its amount and later
    // lines make up for it.
    const Currency lDiscount = lDistribution.Next(lShare.fAmount, lFinal);
    fTrace.Step("   Line [", lLine.fId, "] Quantity [", lShare.fQuantity, "] LineAmount [", lShare.fAmount,
                "] Discount [", lDiscount, "]",
                (lFinal ? " := TotalDiscount - Given" : " := RoundToCents(Progressive * Ratio - Given)"));
    if (lDiscount <= Currency()) continue;
    // This limit is used up by the line's amount, not by its discount. The discount itself is not
    // capped in this method, so any cap has to be in aDiscount already.
    aWalk.fUsageLimit.LowerAmountBeforeDiscount(lShare.fAmount);
    WriteDiscount(lLine, aWalk.fGroup, Currency(), lDiscount, lShare.fAmount, lShare.fQuantity,
                  /*aSumQuantityUsed=*/false);
    fTotals.fTotalDiscountAmount += lDiscount;
    // Assigned, not added: it is the figure of the whole walk, while the discount total above
    // grows with the lines.
    fTotals.fTotalAmountBeforeDiscount = aWalk.fTotalAmountBeforeDiscount;
    lItemsToInvolve = std::max(Currency(), lItemsToInvolve - lShare.fQuantity);
    lResult = true;
  }
  // An earlier success in the same walk is kept; the return value speaks for this call alone.
  aWalk.fResult = aWalk.fResult || lResult;
  return lResult;
}

namespace {

constexpr size_t kFirstDiscountsRoom = 8;

// A line without a special price was discounted from its base price; its discount says so.
std::string BasedOnText(tkPromoDiscountBasedOn aBasedOn, const kPromoDocumentLine& aLine) {
  // Only the UnitSpecialPrice basis is replaced; any other basis is named as it was passed.
  if (aBasedOn == tkPromoDiscountBasedOn::UnitSpecialPrice && aLine.fUnitSpecialPrice.IsZero())
    return std::string(EnumName(tkPromoDiscountBasedOn::UnitBasePrice));
  return std::string(EnumName(aBasedOn));
}

}  // namespace

// Fills the whole record before moving it into the line, then lowers the net amount. The item's
// fDefinition and fCampaign are both dereferenced, so both must be set.
void BenefitDiscountWriter::AddDiscount(kPromoDocumentLine& aLine, const std::string& aGroup, Currency aPercentage,
                                        Currency aAmount, Currency aAmountBeforeDiscount, Currency aQuantityUsed,
                                        bool aSumQuantityUsed, tkPromoDiscountBasedOn aBasedOn,
                                        const std::string& aBasedOnSpecificPriceList, Currency aBasedOnSpecificPrice) {
  const kPromoDefinition& lDefinition = *fApplication.fItem.fDefinition;
  auto lDiscount = std::make_unique<kPromoDocumentDiscount>();
  // Numbers run per line from 1 and are taken before the record is added: a line with two
  // discounts numbers the next one 3.
  lDiscount->fId = std::to_string(aLine.fDiscounts.size() + 1);
  lDiscount->fCampaign = fApplication.fItem.fCampaign->fSalesPromoCampaign_Code;
  lDiscount->fPromoDefinition = lDefinition.fCode;
  lDiscount->fSalesPromo = lDefinition.fSalesPromo_Code;
  lDiscount->fGroup = aGroup;
  lDiscount->fReasonCode = fApplication.fPromoBenefit.fDiscountReasonCode_Code;
  lDiscount->fDescription = TranslatedReceiptDescription(fServices, fApplication.fPromoBenefit, fDocument);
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
  // A line usually gets a discount from several benefits: room for a few at its first one, instead of
  // growing through one, two, four and eight (a request of 100,000 lines grows 300,000 times).
  if (aLine.fDiscounts.capacity() == 0) aLine.fDiscounts.reserve(kFirstDiscountsRoom);
  aLine.fDiscounts.push_back(std::move(lDiscount));
  // A net amount of 20.00 with a discount of 3.00 becomes 17.00, and the next discount works from
  // that. There is no floor here, so the amount has to be bounded before the call.
  aLine.fNetAmount -= aAmount;
  // Zero means there is no use to record; the split over the trigger lines passes zero for that.
  if (aQuantityUsed > Currency()) AddLineBenefitUse(aLine, lDefinition.fCode, aQuantityUsed, aSumQuantityUsed);
}

// The net amount stays as it is, so a second simulated discount on the same line starts from the
// same amount as the first.
void BenefitDiscountWriter::AddSimulationDiscount(const kPromoDocumentLine& aLine, const std::string& aGroup,
                                                  Currency aPercentage, Currency aAmount,
                                                  tkPromoDiscountBasedOn aBasedOn,
                                                  const std::string& aBasedOnSpecificPriceList,
                                                  Currency aBasedOnSpecificPrice) {
  const kPromoDefinition& lDefinition = *fApplication.fItem.fDefinition;
  auto lDiscount = std::make_unique<kPromoDocumentDiscount>();
  // Numbers run over the whole simulation list, not per line, so fRefLineId is what ties a record
  // to its line.
  lDiscount->fId = std::to_string(fSimulationDiscounts.size() + 1);
  lDiscount->fRefLineId = aLine.fId;
  lDiscount->fCampaign = fApplication.fItem.fCampaign->fSalesPromoCampaign_Code;
  lDiscount->fPromoDefinition = lDefinition.fCode;
  lDiscount->fSalesPromo = lDefinition.fSalesPromo_Code;
  lDiscount->fGroup = aGroup;
  lDiscount->fReasonCode = fApplication.fPromoBenefit.fDiscountReasonCode_Code;
  // The benefit's own text goes in as it stands, whereas AddDiscount stores the translated one.
  lDiscount->fDescription = fApplication.fPromoBenefit.fReceiptDescription;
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
