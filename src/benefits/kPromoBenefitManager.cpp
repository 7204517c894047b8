#include "benefits/kPromoBenefitManager.h"

#include <memory>
#include <string>

#include "benefits/ItemCounting.h"
#include "benefits/ReceiptDescription.h"
#include "benefits/kAmountBenefits.h"
#include "benefits/kBenefitDiscountWriter.h"
#include "benefits/kBenefitTriggerLineSplit.h"
#include "benefits/kFixedPriceBenefits.h"
#include "benefits/kGlobalAmountBenefits.h"
#include "benefits/kLoyaltyBenefits.h"
#include "benefits/kMostLessExpensiveBenefits.h"
#include "benefits/kPercentageBenefits.h"
#include "benefits/tBenefitApplication.h"
#include "catalogue/kPromoBenefit.h"
#include "catalogue/kPromoCampaign.h"
#include "catalogue/kPromoDefinition.h"
#include "document/kPromoDocument.h"
#include "evaluation/kPromoSolverSub2Item.h"

namespace promoe {

namespace {

bool IsPercentageType(tkPromoBenefitType aType) {
  return aType == tkPromoBenefitType::DiscountPercentage ||
         aType == tkPromoBenefitType::DiscountPercentageOnLessExpensive ||
         aType == tkPromoBenefitType::DiscountPercentageOnMostExpensive;
}

bool IsFixedPriceType(tkPromoBenefitType aType) {
  return aType == tkPromoBenefitType::FixedUnitPrice || aType == tkPromoBenefitType::FixedUnitPriceOnLessExpensive ||
         aType == tkPromoBenefitType::FixedUnitPriceOnMostExpensive;
}

bool IsUnitAmountType(tkPromoBenefitType aType) {
  return aType == tkPromoBenefitType::DiscountAmountOnLessExpensive ||
         aType == tkPromoBenefitType::DiscountAmountOnMostExpensive ||
         aType == tkPromoBenefitType::DiscountAmountOnEachLine;
}

}  // namespace

kPromoBenefitManager::kPromoBenefitManager(const IBenefitServices& aServices) : fServices(&aServices) {}

bool kPromoBenefitManager::ApplyBenefit(const kPromoSolverSub2Item& aItem, const kPromoBenefit& aPromoBenefit,
                                        int32_t aPromoCount,
                                        const std::map<std::string, int32_t>* aPromoCountByProduct,
                                        kPromoDocument& aDocument, const kPromoDocumentLines& aBenefitLines,
                                        const kPromoDocumentLines* aLinesToApplyDiscount,
                                        const kProductClusters& aProductClusters, bool aSimulateBenefitApplication,
                                        Currency aGroupByMostLessExpensiveLinesCount,
                                        const std::string& aTriggerCouponBarcode,
                                        tZR_PromoUsageLimit* aPromoUsageLimit) {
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
  fTriggerCouponBarcode = aTriggerCouponBarcode;
  fPromoUsageLimit = aPromoUsageLimit;
  fTotalDiscountAmount = Currency();
  fTotalAmountBeforeDiscount = Currency();
  fBenefitWithDiscount = false;

  const tBenefitApplication lApplication{aItem,
                                         aPromoBenefit,
                                         aPromoCount,
                                         aPromoCountByProduct,
                                         aBenefitLines,
                                         aLinesToApplyDiscount,
                                         aSimulateBenefitApplication,
                                         aGroupByMostLessExpensiveLinesCount,
                                         aPromoUsageLimit,
                                         tBenefitTrace(*fServices, aDocument.fId, aItem.fDefinition->fCode)};
  const tBenefitTotals lTotals{fTotalDiscountAmount, fTotalAmountBeforeDiscount, fBenefitWithDiscount};
  kBenefitDiscountWriter lWriter(*fServices, lApplication, aDocument, fTriggerCouponBarcode, fSimulationDiscounts,
                                 lTotals);
  const kBenefitTriggerLineSplit lSplit(lApplication, lWriter, lTotals);

  bool lResult = false;
  switch (aPromoBenefit.fType) {
    case tkPromoBenefitType::DiscountPercentage:
      lResult = kPercentageBenefits(lApplication, lWriter, lSplit, lTotals).DiscountPercentage();
      break;
    case tkPromoBenefitType::DiscountPercentageOnLessExpensive:
      lResult = kPercentageBenefits(lApplication, lWriter, lSplit, lTotals).DiscountPercentageOnLessExpensive();
      break;
    case tkPromoBenefitType::DiscountPercentageOnMostExpensive:
      lResult = kPercentageBenefits(lApplication, lWriter, lSplit, lTotals).DiscountPercentageOnMostExpensive();
      break;
    case tkPromoBenefitType::DiscountAmount:
      lResult = kAmountBenefits(lApplication, lWriter, lSplit, lTotals).DiscountAmount();
      break;
    case tkPromoBenefitType::FixedUnitPrice:
      lResult = kFixedPriceBenefits(*fServices, lApplication, aDocument, lWriter, lSplit, lTotals).FixedUnitPrice();
      break;
    case tkPromoBenefitType::GlobalAmount:
      lResult = kGlobalAmountBenefits(lApplication, aProductClusters, lWriter, lSplit, lTotals).GlobalAmount();
      break;
    case tkPromoBenefitType::DiscountAmountOnLessExpensive:
      lResult = kMostLessExpensiveBenefits(*fServices, lApplication, aDocument, lWriter, lSplit, lTotals)
                    .DiscountAmountOnLessExpensive();
      break;
    case tkPromoBenefitType::DiscountAmountOnMostExpensive:
      lResult = kMostLessExpensiveBenefits(*fServices, lApplication, aDocument, lWriter, lSplit, lTotals)
                    .DiscountAmountOnMostExpensive();
      break;
    case tkPromoBenefitType::DiscountAmountOnEachLine:
      lResult = kAmountBenefits(lApplication, lWriter, lSplit, lTotals).DiscountAmountOnEachLine();
      break;
    case tkPromoBenefitType::FixedUnitPriceOnLessExpensive:
      lResult = kMostLessExpensiveBenefits(*fServices, lApplication, aDocument, lWriter, lSplit, lTotals)
                    .FixedUnitPriceOnLessExpensive();
      break;
    case tkPromoBenefitType::FixedUnitPriceOnMostExpensive:
      lResult = kMostLessExpensiveBenefits(*fServices, lApplication, aDocument, lWriter, lSplit, lTotals)
                    .FixedUnitPriceOnMostExpensive();
      break;
    case tkPromoBenefitType::ApplyPriceList:
      lResult = kFixedPriceBenefits(*fServices, lApplication, aDocument, lWriter, lSplit, lTotals).ApplyPriceList();
      break;
    case tkPromoBenefitType::LoyaltyPoints:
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
      lResult = LoyaltyBenefits().RaffleTicket();
      break;
  }
  lApplication.fTrace.Result("|-> ApplyBenefit Result [", lResult, "]");
  return lResult;
}

kLoyaltyBenefits kPromoBenefitManager::LoyaltyBenefits() {
  return kLoyaltyBenefits(*fServices, *fItem, *fPromoBenefit, fPromoCount, *fDocument, *fBenefitLines,
                          fSimulateBenefitApplication, fSimulationBenefits);
}

void kPromoBenefitManager::AddItemsToChoose(const kPromoSolverSub2Item& aItem, const kPromoBenefit& aPromoBenefit,
                                            int32_t aPromoCount, kPromoDocument& aDocument,
                                            const std::vector<std::string>& aItems) {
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
  lChoice->fDescription = TranslatedReceiptDescription(*fServices, aPromoBenefit, aDocument);
  if (IsPercentageType(lType)) lChoice->fPercentage = aPromoBenefit.fPercentage;
  if (IsFixedPriceType(lType)) lChoice->fPrice = aPromoBenefit.fAmount;
  if (IsUnitAmountType(lType)) lChoice->fAmount = aPromoBenefit.fAmount;
  if (aPromoBenefit.fNrItems > Currency()) lChoice->fNrItems = ItemsToInvolve(aPromoBenefit.fNrItems, aPromoCount);
  lChoice->fItems = aItems;
  aDocument.fItemChoices.push_back(std::move(lChoice));
}

}  // namespace promoe
