#pragma once

#include "base/Currency.h"
#include "benefits/BenefitApplication.h"
#include "benefits/BenefitTriggerLineSplit.h"
#include "catalogue/PromoCollections.h"

namespace promoe {

class BenefitDiscountWriter;
struct AmountWalk;

// A group of items sold for one total price, by the benefit's target: the trigger lines, the products
// of a cluster, or the whole transaction. The discount of a group is what its items cost less that
// price, spread over its lines in proportion to their amounts. Borrows everything for one benefit's
// application.
class GlobalAmountBenefits {
 public:
  GlobalAmountBenefits(const BenefitApplication& aApplication, const kProductClusters& aProductClusters,
                       BenefitDiscountWriter& aWriter, const BenefitTriggerLineSplit& aSplit,
                       const BenefitTotals& aTotals)
      : fApplication(aApplication),
        fProductClusters(aProductClusters),
        fWriter(aWriter),
        fSplit(aSplit),
        fTotals(aTotals),
        fTrace(aApplication.fTrace) {}
  GlobalAmountBenefits(const GlobalAmountBenefits&) = delete;
  GlobalAmountBenefits& operator=(const GlobalAmountBenefits&) = delete;

  bool GlobalAmount();

 private:
  void GlobalAmountOnTriggers(AmountWalk& aWalk);
  void GlobalAmountOnOthers(AmountWalk& aWalk);
  void GlobalAmountOnTransaction(AmountWalk& aWalk);
  // Whether a group of total amount aTotalAmount reaches a discount over aGroupPrice; aDiscount is
  // that discount under the usage caps.
  bool GroupDiscount(AmountWalk& aWalk, Currency aTotalAmount, Currency aGroupPrice, Currency& aDiscount) const;

  const BenefitApplication& fApplication;
  const kProductClusters& fProductClusters;
  BenefitDiscountWriter& fWriter;
  const BenefitTriggerLineSplit& fSplit;
  const BenefitTotals fTotals;
  const BenefitTrace& fTrace;
};

}  // namespace promoe
