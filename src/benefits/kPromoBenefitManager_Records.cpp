/*
 * Builds the objects that hold a benefit's outcome and hands them to their owners. AddDiscount
 * puts a discount on the line, lowers its net amount and records the use; AddSimulationDiscount
 * builds a similar object but keeps it in the manager and leaves the line as it was.
 * AddItemsToChoose sets the manager's members itself and adds a choice to the document. The two
 * discount methods instead rely on the item and benefit already being set. Ids are the size of the
 * receiving list plus one, so each object must be numbered before it is appended.
 */
#include <memory>
#include <string>

#include "benefits/ItemCounting.h"
#include "benefits/kPromoBenefitManager.h"
#include "catalogue/kPromoBenefit.h"
#include "catalogue/kPromoCampaign.h"
#include "catalogue/kPromoDefinition.h"
#include "document/kPromoDocument.h"
#include "evaluation/LineUseTracking.h"
#include "evaluation/kPromoSolverSub2Item.h"

// The records a benefit leaves on the document: discounts on lines (or their simulated copies) and
// the free choice of items.

namespace promoe {

namespace {

// The three type tests name separate sets of benefit types, so a choice gets at most one of
// percentage, price and amount. A type in none of them leaves all three unset.
bool IsPercentageType(tkPromoBenefitType aType) {
  return aType == tkPromoBenefitType::DiscountPercentage ||
         aType == tkPromoBenefitType::DiscountPercentageOnLessExpensive ||
         aType == tkPromoBenefitType::DiscountPercentageOnMostExpensive;
}

bool IsFixedPriceType(tkPromoBenefitType aType) {
  return aType == tkPromoBenefitType::FixedUnitPrice || aType == tkPromoBenefitType::FixedUnitPriceOnLessExpensive ||
         aType == tkPromoBenefitType::FixedUnitPriceOnMostExpensive;
}

// DiscountAmountOnEachLine belongs here because its amount, too, is shown as a discount and not as
// a price to pay.
bool IsUnitAmountType(tkPromoBenefitType aType) {
  return aType == tkPromoBenefitType::DiscountAmountOnLessExpensive ||
         aType == tkPromoBenefitType::DiscountAmountOnMostExpensive ||
         aType == tkPromoBenefitType::DiscountAmountOnEachLine;
}

// A line without a special price was discounted from its base price; its discount says so.
std::string BasedOnText(tkPromoDiscountBasedOn aBasedOn, const kPromoDocumentLine& aLine) {
  // Only UnitSpecialPrice is replaced, and only when the line has no special price; other values
  // keep their own name.
  if (aBasedOn == tkPromoDiscountBasedOn::UnitSpecialPrice && aLine.fUnitSpecialPrice.IsZero())
    return std::string(EnumName(tkPromoDiscountBasedOn::UnitBasePrice));
  return std::string(EnumName(aBasedOn));
}

}  // namespace

// The amount must already be capped and rounded: it is written and subtracted exactly as given. A
// quantity of zero writes the discount without recording any use.
void kPromoBenefitManager::AddDiscount(kPromoDocumentLine& aLine, const std::string& aGroup, Currency aPercentage,
                                       Currency aAmount, Currency aAmountBeforeDiscount, Currency aQuantityUsed,
                                       bool aSumQuantityUsed, tkPromoDiscountBasedOn aBasedOn,
                                       const std::string& aBasedOnSpecificPriceList, Currency aBasedOnSpecificPrice) {
  const kPromoDefinition& lDefinition = *fItem->fDefinition;
  auto lDiscount = std::make_unique<kPromoDocumentDiscount>();
  // Numbered within the line: the first discount is "1", the next "2". The numbers stay unique as
  // long as discounts are only appended.
  lDiscount->fId = std::to_string(aLine.fDiscounts.size() + 1);
  lDiscount->fCampaign = fItem->fCampaign->fSalesPromoCampaign_Code;
  lDiscount->fPromoDefinition = lDefinition.fCode;
  lDiscount->fSalesPromo = lDefinition.fSalesPromo_Code;
  lDiscount->fGroup = aGroup;
  lDiscount->fReasonCode = fPromoBenefit->fDiscountReasonCode_Code;
  // A real discount carries the translated text, whereas a simulated one carries the benefit's
  // receipt text as it stands.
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
  // Later benefits on the same line start from this lowered amount, so callers that need the
  // earlier amount must take it before the call.
  aLine.fNetAmount -= aAmount;
  if (aQuantityUsed > Currency()) AddLineBenefitUse(aLine, lDefinition.fCode, aQuantityUsed, aSumQuantityUsed);
}

// The line is const here: neither its net amount nor its uses change. The amount before discount
// is not filled in either.
void kPromoBenefitManager::AddSimulationDiscount(const kPromoDocumentLine& aLine, const std::string& aGroup,
                                                 Currency aPercentage, Currency aAmount,
                                                 tkPromoDiscountBasedOn aBasedOn,
                                                 const std::string& aBasedOnSpecificPriceList,
                                                 Currency aBasedOnSpecificPrice) {
  const kPromoDefinition& lDefinition = *fItem->fDefinition;
  auto lDiscount = std::make_unique<kPromoDocumentDiscount>();
  // Numbered across the manager's whole simulation list, not per line: two lines with one
  // simulated discount each get "1" and "2".
  lDiscount->fId = std::to_string(fSimulationDiscounts.size() + 1);
  // Real discounts sit on their line, but simulated ones share one list, so each needs the line's
  // id to be matched to it later.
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

// Needs no earlier set-up, but replaces the item, benefit, count and document the manager was
// working with. No line is priced: the customer's options are only listed.
void kPromoBenefitManager::AddItemsToChoose(const kPromoSolverSub2Item& aItem, const kPromoBenefit& aPromoBenefit,
                                            int32_t aPromoCount, kPromoDocument& aDocument,
                                            const std::vector<std::string>& aItems) {
  // Set before anything else because TranslatedReceiptDescription takes no arguments and works
  // from the manager. These are borrowed addresses that stay set after the call, so the objects
  // must outlive any later use through the manager.
  fItem = &aItem;
  fPromoBenefit = &aPromoBenefit;
  fPromoCount = aPromoCount;
  fDocument = &aDocument;
  const tkPromoBenefitType lType = aPromoBenefit.fType;
  auto lChoice = std::make_unique<kPromoDocumentItemToChoose>();
  lChoice->fId = std::to_string(aDocument.fItemChoices.size() + 1);
  lChoice->fType = std::string(EnumName(lType));
  lChoice->fCampaign = aItem.fCampaign->fSalesPromoCampaign_Code;
  lChoice->fPromoDefinition = aItem.fDefinition->fCode;
  lChoice->fSalesPromo = aItem.fDefinition->fSalesPromo_Code;
  lChoice->fReasonCode = aPromoBenefit.fDiscountReasonCode_Code;
  lChoice->fDescription = TranslatedReceiptDescription();
  if (IsPercentageType(lType)) lChoice->fPercentage = aPromoBenefit.fPercentage;
  if (IsFixedPriceType(lType)) lChoice->fPrice = aPromoBenefit.fAmount;
  if (IsUnitAmountType(lType)) lChoice->fAmount = aPromoBenefit.fAmount;
  // The number of items is filled in only when the benefit sets one; otherwise the field keeps its
  // default and sets no number.
  if (aPromoBenefit.fNrItems > Currency()) lChoice->fNrItems = ItemsToInvolve(aPromoBenefit.fNrItems, aPromoCount);
  lChoice->fItems = aItems;
  aDocument.fItemChoices.push_back(std::move(lChoice));
}

}  // namespace promoe
