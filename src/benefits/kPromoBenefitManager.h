#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "base/Currency.h"
#include "benefits/IBenefitServices.h"
#include "benefits/tBenefitTrace.h"
#include "benefits/tkPromoDiscountBasedOn.h"
#include "catalogue/PromoCollections.h"
#include "catalogue/tZR_PromoUsageLimit.h"
#include "document/kPromoDocumentBenefit.h"
#include "document/kPromoDocumentDiscount.h"
#include "document/kPromoDocumentLines.h"

namespace promoe {

class kBenefitLineSelection;
class kBenefitUsageLimit;
class kLoyaltyBenefits;
struct TAmountWalk;
enum class tkRatioPrecision : uint8_t;
class kPromoBenefit;
class kPromoDocument;
class kPromoDocumentLine;
class kPromoSolverSub2Item;

// Benefit line fId -> the quantity of that line a benefit was computed on, handed from a calculator's
// own first step to the split of its discount over the trigger lines.
using kLinesInvolvedInBenefit = std::map<std::string, Currency>;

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
  struct TPercentageWalk;
  enum class tkPercentageLines : uint8_t;
  // What a calculator on the dearest or the cheapest units gives them.
  enum class tkUnitBenefit : uint8_t {
    Amount,      // an amount per unit, spread over the selected lines
    FixedPrice,  // the units sold at the benefit's price
  };

  // Calculators, one per benefit type.
  bool DiscountPercentage();
  bool DiscountPercentageOnMostExpensive();
  bool DiscountPercentageOnLessExpensive();

  // The three percentage calculators differ only in the lines they walk and the quantity of each.
  bool PercentageDiscount(std::string_view aName, tkPercentageLines aLines);
  kPromoDocumentLines PercentageLines(tkPercentageLines aLines, const std::string& aProductCode,
                                      int32_t aCount);
  void WalkPercentageLines(TPercentageWalk& aWalk, const kPromoDocumentLines& aLines, tkPercentageLines aKind);
  void PercentageStep(TPercentageWalk& aWalk, kPromoDocumentLine& aLine, Currency aQuantity, Currency aAmount,
                      Currency aQuantityUsed);

  // Amount discounts.
  bool DiscountAmount();
  bool DiscountAmountOnEachLine();
  bool DiscountAmountOnMostExpensive();
  bool DiscountAmountOnLessExpensive();
  void AmountSingleProcedure(TAmountWalk& aWalk, const kPromoDocumentLines& aLines, Currency aPromotionAmount);
  void AmountCycleProcedure(TAmountWalk& aWalk, const kPromoDocumentLines& aLines, int32_t aCycles);
  void AmountOnEachLinePerLine(TAmountWalk& aWalk, const kPromoDocumentLines& aLines, int32_t aCount);
  void AmountOnEachLineProportional(TAmountWalk& aWalk, const kPromoDocumentLines& aLines, int32_t aCount);
  void AmountOnSelectedLines(TAmountWalk& aWalk, const kPromoDocumentLines& aLines, int32_t aCount, bool aGrouped);

  // Fixed unit price and price list.
  bool FixedUnitPrice();
  bool FixedUnitPriceOnMostExpensive();
  bool FixedUnitPriceOnLessExpensive();
  bool ApplyPriceList();
  bool IsEligibleForFixedPrice(const kPromoDocumentLine& aLine) const;
  void FixedPriceOnProductLine(TAmountWalk& aWalk, kPromoDocumentLine& aLine, Currency& aItemsToInvolve);
  // GetLineQuantity for the promotion, through the evaluation's index when there is one.
  Currency RemainingQuantity(const kPromoDocumentLine& aLine) const;
  void FixedPriceOnBenefitLine(TAmountWalk& aWalk, kPromoDocumentLine& aLine, Currency& aItemsToInvolve,
                               kLinesInvolvedInBenefit* aLinesInvolvedInBenefit);
  void FixedPriceOnSelectedLines(TAmountWalk& aWalk, const kPromoDocumentLines& aLines, int32_t aCount,
                                 bool aGrouped, kLinesInvolvedInBenefit* aLinesInvolvedInBenefit);
  // Writes a fixed-price discount above 0 and answers whether it did.
  bool WriteFixedPriceDiscount(TAmountWalk& aWalk, kPromoDocumentLine& aLine, Currency aDiscount,
                               Currency aAmountBeforeDiscount, Currency aQuantityUsed);
  // On the split path the discount is only computed on the benefit line, which records the use.
  void RecordFixedPriceBenefitUse(TAmountWalk& aWalk, kPromoDocumentLine& aLine, Currency aDiscount,
                                  Currency aAmount, Currency aQuantity, Currency& aItemsToInvolve);
  void SplitFixedPriceDiscount(TAmountWalk& aWalk, const kLinesInvolvedInBenefit& aLinesInvolvedInBenefit);
  // The list price of the line's product in the benefit's price list; 0 or less when there is none.
  Currency PriceListPrice(const kPromoDocumentLine& aLine) const;

  // An amount or a fixed price on the dearest or the cheapest units, one course for both; the discount
  // computed on aLines and split over fLinesToApplyDiscount is each one's own.
  bool OnMostLessExpensive(std::string_view aName, bool aLessExpensive, tkUnitBenefit aBenefit);
  void AmountSplitOverTriggerLines(TAmountWalk& aWalk, const kPromoDocumentLines& aLines);
  void FixedPriceSplitOverTriggerLines(TAmountWalk& aWalk, const kPromoDocumentLines& aLines);

  // Global amount, by the benefit's target.
  bool GlobalAmount();
  void GlobalAmountOnTriggers(TAmountWalk& aWalk);
  void GlobalAmountOnOthers(TAmountWalk& aWalk);
  void GlobalAmountOnTransaction(TAmountWalk& aWalk);
  // Whether a group of total amount aTotalAmount reaches a discount over aGroupPrice; aDiscount is
  // that discount under the usage caps.
  bool GroupDiscount(TAmountWalk& aWalk, Currency aTotalAmount, Currency aGroupPrice, Currency& aDiscount) const;

  // The calculator of loyalty points, coupons, messages and raffle tickets for this application.
  kLoyaltyBenefits LoyaltyBenefits();

  // Shared by the amount, fixed-price and global-amount calculators.
  // Per product: target Triggers, grouping by trigger-line product and a count per product.
  bool HasPromoCountByProduct() const;
  // The discount is computed on the benefit lines and split over fLinesToApplyDiscount.
  bool HasDiscountSplitOverTriggerLines() const;
  // Writes a discount (UnitSpecialPrice basis, no price list), or collects it in simulation mode.
  void WriteDiscount(kPromoDocumentLine& aLine, const std::string& aGroup, Currency aPercentage, Currency aAmount,
                     Currency aAmountBeforeDiscount, Currency aQuantityUsed, bool aSumQuantityUsed);
  // One line's part in a distribution: the quantity recorded as its benefit use and its line amount.
  struct TAmountShare {
    Currency fQuantity;
    Currency fAmount;
  };
  // The share of a line given the items still to involve.
  using TAmountShareOf = std::function<TAmountShare(const kPromoDocumentLine& aLine, Currency aItemsToInvolve)>;
  // Spreads aDiscount over aLines in proportion to their amounts (which add up to aTotalAmount), the
  // last line taking what is left; with aItemsEndTheWalk the line that uses up the items is the last.
  // Each discount lowers the remaining amount before discount by its line amount.
  bool DistributeAmount(TAmountWalk& aWalk, const kPromoDocumentLines& aLines, Currency aDiscount,
                        Currency aTotalAmount, tkRatioPrecision aPrecision, Currency aItemsToInvolve,
                        bool aItemsEndTheWalk, const TAmountShareOf& aShareOf);

  // One trace line: "***** Applying Promotion <code> [" + the pieces + "] *****"; a step, or with
  // LogBenefitResult the benefit's result, a decision line.
  template <class... T>
  void LogBenefitStep(const T&... aParts) const {
    tBenefitTrace(*fServices, DocumentId(), DefinitionCode()).Step(aParts...);
  }
  template <class... T>
  void LogBenefitResult(const T&... aParts) const {
    tBenefitTrace(*fServices, DocumentId(), DefinitionCode()).Result(aParts...);
  }
  const std::string& DocumentId() const;
  const std::string& DefinitionCode() const;
  void LogUsageLimit(const kBenefitUsageLimit& aUsageLimit) const;
  // Ends a calculator's use of the usage limit: a real run stores the working values.
  void FinishUsageLimit(const kBenefitUsageLimit& aUsageLimit);

  // Writes one discount on a line, lowers its fNetAmount and, when aQuantityUsed > 0, records the
  // benefit use of the definition on the line (summed, or the larger of the two).
  void AddDiscount(kPromoDocumentLine& aLine, const std::string& aGroup, Currency aPercentage, Currency aAmount,
                   Currency aAmountBeforeDiscount, Currency aQuantityUsed, bool aSumQuantityUsed,
                   tkPromoDiscountBasedOn aBasedOn, const std::string& aBasedOnSpecificPriceList,
                   Currency aBasedOnSpecificPrice);
  // The simulation counterpart: the same record in SimulationDiscounts; the line is not touched.
  void AddSimulationDiscount(const kPromoDocumentLine& aLine, const std::string& aGroup, Currency aPercentage,
                             Currency aAmount, tkPromoDiscountBasedOn aBasedOn,
                             const std::string& aBasedOnSpecificPriceList, Currency aBasedOnSpecificPrice);
  // The benefit's receipt text in the document's language (the store's language as default), or
  // its untranslated text.
  std::string TranslatedReceiptDescription() const;

  // The selection of the cheapest or the dearest units among fBenefitLines.
  kBenefitLineSelection LineSelection() const;

  // The split of a discount computed from the benefit lines over fLinesToApplyDiscount.
  Currency GetTotalAmountOfLinesToApplyDiscount(tkDiscountSplitType aDiscountSplitType,
                                                const kLinesInvolvedInBenefit* aLinesInvolvedinBenefit) const;
  bool SplitDiscountOnLinesToApplyDiscount(tkDiscountSplitType aDiscountSplitType,
                                           const kLinesInvolvedInBenefit* aLinesInvolvedinBenefit,
                                           Currency aTotalAmount, Currency aTotalDiscountAmount,
                                           Currency aTotalAmountBeforeDiscount);
  Currency QuantityFoundToApplyDiscount(const kPromoDocumentLine& aLine, tkDiscountSplitType aDiscountSplitType,
                                        const kLinesInvolvedInBenefit* aLinesInvolvedinBenefit) const;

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
