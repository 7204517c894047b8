#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "base/Currency.h"
#include "catalogue/ProductClusterNumber.h"
#include "catalogue/PromoEnums.h"
#include "catalogue/Translatable.h"

namespace promoe {

// What a promotion definition grants. The type selects the calculator; which fields it reads is
// the calculator's business. Enumerations start at ordinal 0 until the loader sets them.
class kPromoBenefit {
 public:
  std::string fVbId;  // the platform's record id, used to fetch the translations
  tkPromoBenefitType fType = tkPromoBenefitType::DiscountPercentage;
  bool fGroupByTriggerLinesProduct = false;
  std::string fReceiptDescription;
  tkPromoBenefitTarget fTarget = tkPromoBenefitTarget::Transaction;
  tkPromoSelectRule fSelectRule = tkPromoSelectRule::Included;  // on the target product cluster
  // The number of fTargetProductCluster_Code in the engine's product-cluster index, set when the
  // engine indexes its clusters (here, where it takes no room of its own).
  ProductClusterNumber fTargetProductClusterNumber = kNoProductCluster;
  std::string fTargetProductCluster_Code;  // for Others
  Currency fPercentage;
  Currency fAmount;  // discount amount, fixed price or global amount
  std::string fDiscountReasonCode_Code;
  std::string fPriceGroup_Code;  // price list for ApplyPriceList
  std::string fLoyaltyProgram_Code;
  Currency fLoyaltyPoints;
  Currency fLoyaltyPointsAmountStep;
  int32_t fLoyaltyPointsMultiplier = 0;
  std::string fLoyaltyTransactionReasonCode_Code;
  std::string fCouponRule_Code;
  std::string fMessage_Code;
  std::string fContest_Code;
  std::string fRaffle_Code;
  bool fAtLeastOneTicketAvailable = false;
  Currency fNrItems;  // whole units as loaded
  int32_t fNrRaffleTickets = 0;
  std::string fReceiptComment_Code;
  bool fReturnRequest = false;
  bool fApplyBestProductsGroupingForCustomer = false;
  // DiscountAmountOnEachLine only: the per-line form when set, the proportional form when not.
  bool fSplitDiscountAmountRecursively = false;
  bool fApplyRounding = false;
  Currency fRoundingValue;
  tkRoundingType fRoundingType = tkRoundingType::RoundCeil;
  bool fRoundingUseIntermediateValue = false;
  tkDiscountSplitType fDiscountSplitType = tkDiscountSplitType::OnlyOnBenefitLines;
  Translatable fTranslatable;  // field "receiptdescription"

  std::string GetTranslableField(std::string_view aLanguageCode, std::string_view aFieldName,
                                 std::string_view aDefaultLanguage) const {
    return fTranslatable.GetTranslableField(aLanguageCode, aFieldName, aDefaultLanguage);
  }
};

}  // namespace promoe
