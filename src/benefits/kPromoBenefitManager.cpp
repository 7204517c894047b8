#include "benefits/kPromoBenefitManager.h"

#include <memory>
#include <string>

#include "base/tZR_MessageType.h"
#include "benefits/ItemCounting.h"
#include "benefits/kBenefitLineSelection.h"
#include "benefits/kBenefitUsageLimit.h"
#include "benefits/kLoyaltyBenefits.h"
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

  bool lResult = false;
  switch (aPromoBenefit.fType) {
    case tkPromoBenefitType::DiscountPercentage:
      lResult = DiscountPercentage();
      break;
    case tkPromoBenefitType::DiscountPercentageOnLessExpensive:
      lResult = DiscountPercentageOnLessExpensive();
      break;
    case tkPromoBenefitType::DiscountPercentageOnMostExpensive:
      lResult = DiscountPercentageOnMostExpensive();
      break;
    case tkPromoBenefitType::DiscountAmount:
      lResult = DiscountAmount();
      break;
    case tkPromoBenefitType::FixedUnitPrice:
      lResult = FixedUnitPrice();
      break;
    case tkPromoBenefitType::GlobalAmount:
      lResult = GlobalAmount();
      break;
    case tkPromoBenefitType::DiscountAmountOnLessExpensive:
      lResult = DiscountAmountOnLessExpensive();
      break;
    case tkPromoBenefitType::DiscountAmountOnMostExpensive:
      lResult = DiscountAmountOnMostExpensive();
      break;
    case tkPromoBenefitType::DiscountAmountOnEachLine:
      lResult = DiscountAmountOnEachLine();
      break;
    case tkPromoBenefitType::FixedUnitPriceOnLessExpensive:
      lResult = FixedUnitPriceOnLessExpensive();
      break;
    case tkPromoBenefitType::FixedUnitPriceOnMostExpensive:
      lResult = FixedUnitPriceOnMostExpensive();
      break;
    case tkPromoBenefitType::ApplyPriceList:
      lResult = ApplyPriceList();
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
  LogBenefitResult("|-> ApplyBenefit Result [", lResult, "]");
  return lResult;
}

kBenefitLineSelection kPromoBenefitManager::LineSelection() const {
  return kBenefitLineSelection(*fBenefitLines, *fPromoBenefit, fGroupByMostLessExpensiveLinesCount,
                               tBenefitTrace(*fServices, DocumentId(), DefinitionCode()));
}

kLoyaltyBenefits kPromoBenefitManager::LoyaltyBenefits() {
  return kLoyaltyBenefits(*fServices, *fItem, *fPromoBenefit, fPromoCount, *fDocument, *fBenefitLines,
                          fSimulateBenefitApplication, fSimulationBenefits);
}

const std::string& kPromoBenefitManager::DocumentId() const { return fDocument->fId; }

const std::string& kPromoBenefitManager::DefinitionCode() const { return fItem->fDefinition->fCode; }

void kPromoBenefitManager::LogUsageLimit(const kBenefitUsageLimit& aUsageLimit) const {
  LogBenefitStep("NrItems [", fPromoBenefit->fNrItems, "] PromoCountByProduct assigned [",
                 (fPromoCountByProduct ? "1" : "0"), "] GroupByTriggerLinesProduct [",
                 (fPromoBenefit->fGroupByTriggerLinesProduct ? "1" : "0"), "] RemainingDiscountAmount [",
                 aUsageLimit.RemainingDiscountAmount(), "] RemainingAmountBeforeDiscount [",
                 aUsageLimit.RemainingAmountBeforeDiscount(), "]");
}

void kPromoBenefitManager::FinishUsageLimit(const kBenefitUsageLimit& aUsageLimit) {
  if (fSimulateBenefitApplication || !fPromoUsageLimit) return;
  aUsageLimit.WriteBack(*fPromoUsageLimit);
}

std::string kPromoBenefitManager::TranslatedReceiptDescription() const {
  const auto& lStoresLanguage = fServices->StoresLanguage();
  const auto lStore = lStoresLanguage.find(fDocument->fStore);
  const std::string lDefaultLanguage = lStore == lStoresLanguage.end() ? std::string() : lStore->second;
  std::string lText = fPromoBenefit->GetTranslableField(fDocument->fLanguage, "receiptdescription", lDefaultLanguage);
  return lText.empty() ? fPromoBenefit->fReceiptDescription : lText;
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
  lChoice->fDescription = TranslatedReceiptDescription();
  if (IsPercentageType(lType)) lChoice->fPercentage = aPromoBenefit.fPercentage;
  if (IsFixedPriceType(lType)) lChoice->fPrice = aPromoBenefit.fAmount;
  if (IsUnitAmountType(lType)) lChoice->fAmount = aPromoBenefit.fAmount;
  if (aPromoBenefit.fNrItems > Currency()) lChoice->fNrItems = ItemsToInvolve(aPromoBenefit.fNrItems, aPromoCount);
  lChoice->fItems = aItems;
  aDocument.fItemChoices.push_back(std::move(lChoice));
}

}  // namespace promoe
