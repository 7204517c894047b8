#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "base/Currency.h"
#include "benefits/IBenefitServices.h"
#include "catalogue/PromoCollections.h"
#include "catalogue/tZR_PromoUsageLimit.h"
#include "document/kPromoDocumentBenefit.h"
#include "document/kPromoDocumentDiscount.h"
#include "document/kPromoDocumentLines.h"

namespace promoe {

class LoyaltyCalculator;
class kPromoBenefit;
class kPromoDocument;
class kPromoSolverSub2Item;

// Turns one benefit of one promotion that the engine applies into effects on the transaction:
// discounts on lines, and document-level benefits. One manager serves one application: the engine
// creates it, picks the lines, calls ApplyBenefit once (or AddItemsToChoose once), reads the totals
// and the simulation lists, and frees it.
//
// In simulation mode the same computations run but the document is not touched: discounts are
// collected in SimulationDiscounts (with their line's fId in fRefLineId) and the caller copies them.
//
// Everything passed in is borrowed for the duration of the call; the manager owns only its two
// simulation lists. A real run changes the document as it goes (every written discount lowers its
// line's fNetAmount at once, so later lines and later benefits see the lowered amount) and the
// usage-limit answer it was given. Catalogue objects are only read. One thread per manager.
//
// Errors raised while computing (an arithmetic fault) leave the discounts already written in place and
// propagate to the engine.
//
// The calculators are classes of their own (PercentageBenefits, AmountBenefits, FixedPriceBenefits,
// MostLessExpensiveBenefits, GlobalAmountBenefits, LoyaltyCalculator): ApplyBenefit builds the one of the
// benefit's type on its stack, over what it was given (BenefitApplication) and the manager's totals
// (BenefitTotals), writing through one BenefitDiscountWriter and splitting through one
// BenefitTriggerLineSplit.
class kPromoBenefitManager {
 public:
  explicit kPromoBenefitManager(const IBenefitServices& aServices);
  kPromoBenefitManager(const kPromoBenefitManager&) = delete;
  kPromoBenefitManager& operator=(const kPromoBenefitManager&) = delete;

  // Runs the calculator of the benefit's type and answers its result (for the loyalty points,
  // coupons and messages always true; for the discount calculators true when at least one discount
  // above 0 was written or collected). aPromoCountByProduct is given only for target Triggers;
  // aLinesToApplyDiscount only when the discount may be split over other lines than aBenefitLines;
  // aPromoUsageLimit when the promotion has a usage-limit answer. Resets the totals first, so they
  // always describe the last call.
  bool ApplyBenefit(const kPromoSolverSub2Item& aItem, const kPromoBenefit& aPromoBenefit, int32_t aPromoCount,
                    const std::map<std::string, int32_t>* aPromoCountByProduct, kPromoDocument& aDocument,
                    const kPromoDocumentLines& aBenefitLines, const kPromoDocumentLines* aLinesToApplyDiscount,
                    const kProductClusters& aProductClusters, bool aSimulateBenefitApplication,
                    Currency aGroupByMostLessExpensiveLinesCount, const std::string& aTriggerCouponBarcode,
                    tZR_PromoUsageLimit* aPromoUsageLimit);

  // Records on the document a free choice among aItems (product codes) that the customer may still
  // pick up, for a benefit that found no line to work on.
  void AddItemsToChoose(const kPromoSolverSub2Item& aItem, const kPromoBenefit& aPromoBenefit, int32_t aPromoCount,
                        kPromoDocument& aDocument, const std::vector<std::string>& aItems);

  // Results of the last ApplyBenefit.
  Currency TotalDiscountAmount() const { return fTotalDiscountAmount; }
  Currency TotalAmountBeforeDiscount() const { return fTotalAmountBeforeDiscount; }
  bool BenefitWithDiscount() const { return fBenefitWithDiscount; }
  const kPromoDocumentDiscountList& SimulationDiscounts() const { return fSimulationDiscounts; }
  const kPromoDocumentBenefits& SimulationBenefits() const { return fSimulationBenefits; }
  // The usage-limit answer given to the last ApplyBenefit, with its remaining amounts as a real run
  // left them; null when none was given.
  const tZR_PromoUsageLimit* PromoUsageLimit() const { return fPromoUsageLimit; }

 private:
  // The calculator of loyalty points, coupons, messages and raffle tickets for this application.
  LoyaltyCalculator LoyaltyBenefits();

  const IBenefitServices* fServices;
  const kPromoSolverSub2Item* fItem = nullptr;
  const kPromoBenefit* fPromoBenefit = nullptr;
  int32_t fPromoCount = 0;
  const std::map<std::string, int32_t>* fPromoCountByProduct = nullptr;  // may be absent
  kPromoDocument* fDocument = nullptr;
  const kPromoDocumentLines* fBenefitLines = nullptr;
  const kPromoDocumentLines* fLinesToApplyDiscount = nullptr;  // may be absent
  bool fSimulateBenefitApplication = false;
  Currency fTotalDiscountAmount;
  Currency fTotalAmountBeforeDiscount;
  bool fBenefitWithDiscount = false;
  kPromoDocumentDiscountList fSimulationDiscounts;
  kPromoDocumentBenefits fSimulationBenefits;
  Currency fGroupByMostLessExpensiveLinesCount;
  const kProductClusters* fProductClusters = nullptr;
  std::string fTriggerCouponBarcode;
  tZR_PromoUsageLimit* fPromoUsageLimit = nullptr;  // may be absent
};

}  // namespace promoe
