#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "base/Currency.h"
#include "benefits/BenefitApplication.h"
#include "benefits/tkPromoDiscountBasedOn.h"
#include "document/kPromoDocumentDiscount.h"

namespace promoe {

class IBenefitServices;
class kPromoDocument;
class kPromoDocumentLine;
class kPromoDocumentLines;
struct AmountWalk;
enum class tkRatioPrecision : uint8_t;

// Writes the discounts of one benefit's application on the document's lines, or in a simulation collects
// them in aSimulationDiscounts (with their line's fId in fRefLineId) and leaves the lines alone. Every
// written discount lowers its line's fNetAmount at once, so later lines and later benefits see the
// lowered amount. Borrows everything for the one call.
class BenefitDiscountWriter {
 public:
  BenefitDiscountWriter(const IBenefitServices& aServices, const BenefitApplication& aApplication,
                        const kPromoDocument& aDocument, const std::string& aTriggerCouponBarcode,
                        kPromoDocumentDiscountList& aSimulationDiscounts, const BenefitTotals& aTotals)
      : fServices(aServices),
        fApplication(aApplication),
        fDocument(aDocument),
        fTriggerCouponBarcode(aTriggerCouponBarcode),
        fSimulationDiscounts(aSimulationDiscounts),
        fTotals(aTotals),
        fTrace(aApplication.fTrace) {}
  BenefitDiscountWriter(const BenefitDiscountWriter&) = delete;
  BenefitDiscountWriter& operator=(const BenefitDiscountWriter&) = delete;

  // Writes a discount (UnitSpecialPrice basis, no price list), or collects it in a simulation.
  void WriteDiscount(kPromoDocumentLine& aLine, const std::string& aGroup, Currency aPercentage, Currency aAmount,
                     Currency aAmountBeforeDiscount, Currency aQuantityUsed, bool aSumQuantityUsed);
  // Writes one discount on a line, lowers its fNetAmount and, when aQuantityUsed > 0, records the
  // benefit use of the definition on the line (summed, or the larger of the two).
  void AddDiscount(kPromoDocumentLine& aLine, const std::string& aGroup, Currency aPercentage, Currency aAmount,
                   Currency aAmountBeforeDiscount, Currency aQuantityUsed, bool aSumQuantityUsed,
                   tkPromoDiscountBasedOn aBasedOn, const std::string& aBasedOnSpecificPriceList,
                   Currency aBasedOnSpecificPrice);
  // The simulation counterpart: the same record in the simulation discounts; the line is not touched.
  void AddSimulationDiscount(const kPromoDocumentLine& aLine, const std::string& aGroup, Currency aPercentage,
                             Currency aAmount, tkPromoDiscountBasedOn aBasedOn,
                             const std::string& aBasedOnSpecificPriceList, Currency aBasedOnSpecificPrice);

  // One line's part in a distribution: the quantity recorded as its benefit use and its line amount.
  struct AmountShare {
    Currency fQuantity;
    Currency fAmount;
  };
  // The share of a line given the items still to involve.
  using AmountShareOf = std::function<AmountShare(const kPromoDocumentLine& aLine, Currency aItemsToInvolve)>;
  // Spreads aDiscount over aLines in proportion to their amounts (which add up to aTotalAmount), the
  // last line taking what is left; with aItemsEndTheWalk the line that uses up the items is the last.
  // Each discount lowers the remaining amount before discount by its line amount.
  bool DistributeAmount(AmountWalk& aWalk, const kPromoDocumentLines& aLines, Currency aDiscount, Currency aTotalAmount,
                        tkRatioPrecision aPrecision, Currency aItemsToInvolve, bool aItemsEndTheWalk,
                        const AmountShareOf& aShareOf);

 private:
  const IBenefitServices& fServices;
  const BenefitApplication& fApplication;
  const kPromoDocument& fDocument;
  const std::string& fTriggerCouponBarcode;
  kPromoDocumentDiscountList& fSimulationDiscounts;
  const BenefitTotals fTotals;
  const BenefitTrace& fTrace;
};

}  // namespace promoe
