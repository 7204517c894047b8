/*
 * Dispatches one benefit to the calculator of its type and keeps what the accessors report
 * afterwards. ApplyBenefit stores its arguments in the members, resets the totals, then builds the
 * application record, the totals, the writer and the splitter on its stack, each from the ones
 * before, and runs one calculator over them. The loyalty calculator is built from the members
 * instead, so they must be set before LoyaltyBenefits is called. AddItemsToChoose is a separate
 * path: it computes no discount and appends one choice to the document.
 */
#include "benefits/kPromoBenefitManager.h"

#include <memory>
#include <string>

#include "benefits/AmountBenefits.h"
#include "benefits/BenefitApplication.h"
#include "benefits/BenefitDiscountWriter.h"
#include "benefits/BenefitTriggerLineSplit.h"
#include "benefits/FixedPriceBenefits.h"
#include "benefits/GlobalAmountBenefits.h"
#include "benefits/ItemCounting.h"
#include "benefits/LoyaltyCalculator.h"
#include "benefits/MostLessExpensiveBenefits.h"
#include "benefits/PercentageBenefits.h"
#include "benefits/ReceiptDescription.h"
#include "catalogue/kPromoBenefit.h"
#include "catalogue/kPromoCampaign.h"
#include "catalogue/kPromoDefinition.h"
#include "document/kPromoDocument.h"
#include "evaluation/kPromoSolverSub2Item.h"

namespace promoe {

namespace {

// Decides whether an item choice carries fPercentage. The three type tests here share no type, so
// a choice gets at most one of percentage, price and amount.
bool IsPercentageType(tkPromoBenefitType aType) {
  return aType == tkPromoBenefitType::DiscountPercentage ||
         aType == tkPromoBenefitType::DiscountPercentageOnLessExpensive ||
         aType == tkPromoBenefitType::DiscountPercentageOnMostExpensive;
}

bool IsFixedPriceType(tkPromoBenefitType aType) {
  return aType == tkPromoBenefitType::FixedUnitPrice || aType == tkPromoBenefitType::FixedUnitPriceOnLessExpensive ||
         aType == tkPromoBenefitType::FixedUnitPriceOnMostExpensive;
}

// DiscountAmount and GlobalAmount belong to none of the three groups, so a choice for them carries
// no value of its own.
bool IsUnitAmountType(tkPromoBenefitType aType) {
  return aType == tkPromoBenefitType::DiscountAmountOnLessExpensive ||
         aType == tkPromoBenefitType::DiscountAmountOnMostExpensive ||
         aType == tkPromoBenefitType::DiscountAmountOnEachLine;
}

}  // namespace

// Only the address is kept, so the services must outlive the manager.
kPromoBenefitManager::kPromoBenefitManager(const IBenefitServices& aServices) : fServices(&aServices) {}

bool kPromoBenefitManager::ApplyBenefit(const kPromoSolverSub2Item& aItem, const kPromoBenefit& aPromoBenefit,
                                        int32_t aPromoCount, const std::map<std::string, int32_t>* aPromoCountByProduct,
                                        kPromoDocument& aDocument, const kPromoDocumentLines& aBenefitLines,
                                        const kPromoDocumentLines* aLinesToApplyDiscount,
                                        const kProductClusters& aProductClusters, bool aSimulateBenefitApplication,
                                        Currency aGroupByMostLessExpensiveLinesCount,
                                        const std::string& aTriggerCouponBarcode,
                                        tZR_PromoUsageLimit* aPromoUsageLimit) {
  // The members point at the caller's objects. The usage limit must outlive the call for as long
  // as PromoUsageLimit() is read.
  fItem = &aItem;
  fPromoBenefit = &aPromoBenefit;
  fPromoCount = aPromoCount;
  fPromoCountByProduct = aPromoCountByProduct;
  fDocument = &aDocument;
  fBenefitLines = &aBenefitLines;
  fLinesToApplyDiscount = aLinesToApplyDiscount;
  fProductClusters = &aProductClusters;
  fSimulateBenefitApplication = aSimulateBenefitApplication;
  fGroupByMostLessExpensiveLinesCount = aGroupByMostLessExpensiveLinesCount;
  // The barcode is copied, unlike the pointers around it, and the writer is given this member.
  fTriggerCouponBarcode = aTriggerCouponBarcode;
  fPromoUsageLimit = aPromoUsageLimit;
  // Reset before any calculator runs, so a benefit that gives nothing reports zero totals. The two
  // simulation lists are not cleared here, which is one reason a manager serves a single
  // application.
  fTotalDiscountAmount = Currency();
  fTotalAmountBeforeDiscount = Currency();
  fBenefitWithDiscount = false;

  // Initialised by position: a field added to or moved in BenefitApplication needs the same change
  // here. The item's fDefinition must be set, since the trace takes its code.
  const BenefitApplication lApplication{aItem,
                                        aPromoBenefit,
                                        aPromoCount,
                                        aPromoCountByProduct,
                                        aBenefitLines,
                                        aLinesToApplyDiscount,
                                        aSimulateBenefitApplication,
                                        aGroupByMostLessExpensiveLinesCount,
                                        aPromoUsageLimit,
                                        BenefitTrace(*fServices, aDocument.fId, aItem.fDefinition->fCode)};
  // Nothing copies totals back after the switch, so the accessors depend on the calculators
  // writing the manager's own members through this object.
  const BenefitTotals lTotals{fTotalDiscountAmount, fTotalAmountBeforeDiscount, fBenefitWithDiscount};
  BenefitDiscountWriter lWriter(*fServices, lApplication, aDocument, fTriggerCouponBarcode, fSimulationDiscounts,
                                lTotals);
  const BenefitTriggerLineSplit lSplit(lApplication, lWriter, lTotals);

  // Stays false for a type that no case handles; the switch has no default.
  bool lResult = false;
  switch (aPromoBenefit.fType) {
    case tkPromoBenefitType::DiscountPercentage:
      // Each calculator is a temporary that lives until the end of its statement. It borrows the
      // locals above, so it must not be kept beyond this call.
      lResult = PercentageBenefits(lApplication, lWriter, lSplit, lTotals).DiscountPercentage();
      break;
    case tkPromoBenefitType::DiscountPercentageOnLessExpensive:
      lResult = PercentageBenefits(lApplication, lWriter, lSplit, lTotals).DiscountPercentageOnLessExpensive();
      break;
    case tkPromoBenefitType::DiscountPercentageOnMostExpensive:
      lResult = PercentageBenefits(lApplication, lWriter, lSplit, lTotals).DiscountPercentageOnMostExpensive();
      break;
    case tkPromoBenefitType::DiscountAmount:
      lResult = AmountBenefits(lApplication, lWriter, lSplit, lTotals).DiscountAmount();
      break;
    case tkPromoBenefitType::FixedUnitPrice:
      lResult = FixedPriceBenefits(*fServices, lApplication, aDocument, lWriter, lSplit, lTotals).FixedUnitPrice();
      break;
    case tkPromoBenefitType::GlobalAmount:
      // The product clusters are not part of lApplication, so they are handed over separately.
      lResult = GlobalAmountBenefits(lApplication, aProductClusters, lWriter, lSplit, lTotals).GlobalAmount();
      break;
    case tkPromoBenefitType::DiscountAmountOnLessExpensive:
      // Needs the services and the document even for an amount, because this class also holds a
      // fixed-price calculator that is built with them.
      lResult = MostLessExpensiveBenefits(*fServices, lApplication, aDocument, lWriter, lSplit, lTotals)
                    .DiscountAmountOnLessExpensive();
      break;
    case tkPromoBenefitType::DiscountAmountOnMostExpensive:
      lResult = MostLessExpensiveBenefits(*fServices, lApplication, aDocument, lWriter, lSplit, lTotals)
                    .DiscountAmountOnMostExpensive();
      break;
    case tkPromoBenefitType::DiscountAmountOnEachLine:
      lResult = AmountBenefits(lApplication, lWriter, lSplit, lTotals).DiscountAmountOnEachLine();
      break;
    case tkPromoBenefitType::FixedUnitPriceOnLessExpensive:
      lResult = MostLessExpensiveBenefits(*fServices, lApplication, aDocument, lWriter, lSplit, lTotals)
                    .FixedUnitPriceOnLessExpensive();
      break;
    case tkPromoBenefitType::FixedUnitPriceOnMostExpensive:
      lResult = MostLessExpensiveBenefits(*fServices, lApplication, aDocument, lWriter, lSplit, lTotals)
                    .FixedUnitPriceOnMostExpensive();
      break;
    case tkPromoBenefitType::ApplyPriceList:
      lResult = FixedPriceBenefits(*fServices, lApplication, aDocument, lWriter, lSplit, lTotals).ApplyPriceList();
      break;
    case tkPromoBenefitType::LoyaltyPoints:
      // The outcome of points, multiplier, coupon and message is not consulted: these cases answer
      // true even when nothing was granted.
      LoyaltyBenefits().LoyaltyPoints();
      lResult = true;
      break;
    case tkPromoBenefitType::LoyaltyPointsMultiplier:
      LoyaltyBenefits().LoyaltyPointsMultiplier();
      lResult = true;
      break;
    case tkPromoBenefitType::Coupon:
      LoyaltyBenefits().Coupon();
      lResult = true;
      break;
    case tkPromoBenefitType::Message:
      LoyaltyBenefits().Message();
      lResult = true;
      break;
    case tkPromoBenefitType::RaffleTicket:
      // Unlike the other loyalty cases, the raffle ticket reports its own result.
      lResult = LoyaltyBenefits().RaffleTicket();
      break;
  }
  lApplication.fTrace.Result("|-> ApplyBenefit Result [", lResult, "]");
  return lResult;
}

// Dereferences fDocument and fBenefitLines, which are null until ApplyBenefit has set them.
// AddItemsToChoose leaves fBenefitLines untouched, so it is not enough preparation.
LoyaltyCalculator kPromoBenefitManager::LoyaltyBenefits() {
  return LoyaltyCalculator(*fServices, *fItem, *fPromoBenefit, fPromoCount, *fDocument, *fBenefitLines,
                           fSimulateBenefitApplication, fSimulationBenefits);
}

// Leaves the totals and simulation lists as they were, and writes to the document without
// consulting the simulation flag.
void kPromoBenefitManager::AddItemsToChoose(const kPromoSolverSub2Item& aItem, const kPromoBenefit& aPromoBenefit,
                                            int32_t aPromoCount, kPromoDocument& aDocument,
                                            const std::vector<std::string>& aItems) {
  fItem = &aItem;
  fPromoBenefit = &aPromoBenefit;
  fPromoCount = aPromoCount;
  fDocument = &aDocument;
  const tkPromoBenefitType lType = aPromoBenefit.fType;
  auto lChoice = std::make_unique<kPromoDocumentItemToChoose>();
  // Numbered from the current list size, so it must be read before the push_back below: an empty
  // list gives "1", two existing choices give "3".
  lChoice->fId = std::to_string(aDocument.fItemChoices.size() + 1);
  lChoice->fType = std::string(EnumName(lType));
  // Both fCampaign and fDefinition of the item must be set.
  lChoice->fCampaign = aItem.fCampaign->fSalesPromoCampaign_Code;
  lChoice->fPromoDefinition = aItem.fDefinition->fCode;
  lChoice->fSalesPromo = aItem.fDefinition->fSalesPromo_Code;
  lChoice->fReasonCode = aPromoBenefit.fDiscountReasonCode_Code;
  lChoice->fDescription = TranslatedReceiptDescription(*fServices, aPromoBenefit, aDocument);
  if (IsPercentageType(lType)) lChoice->fPercentage = aPromoBenefit.fPercentage;
  if (IsFixedPriceType(lType)) lChoice->fPrice = aPromoBenefit.fAmount;
  if (IsUnitAmountType(lType)) lChoice->fAmount = aPromoBenefit.fAmount;
  // With an item limit of zero or less, fNrItems keeps its default.
  if (aPromoBenefit.fNrItems > Currency()) lChoice->fNrItems = ItemsToInvolve(aPromoBenefit.fNrItems, aPromoCount);
  lChoice->fItems = aItems;
  // Ownership passes to the document; lChoice must not be used afterwards.
  aDocument.fItemChoices.push_back(std::move(lChoice));
}

}  // namespace promoe
