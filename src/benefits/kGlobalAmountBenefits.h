#pragma once

#include "base/Currency.h"
#include "benefits/kBenefitTriggerLineSplit.h"
#include "benefits/tBenefitApplication.h"
#include "catalogue/PromoCollections.h"

namespace promoe {

class kBenefitDiscountWriter;
struct TAmountWalk;

// A group of items sold for one total price, by the benefit's target: the trigger lines, the products
// of a cluster, or the whole transaction. The discount of a group is what its items cost less that
// price, spread over its lines in proportion to their amounts. Borrows everything for one benefit's
// application.
class kGlobalAmountBenefits {
 public:
  kGlobalAmountBenefits(const tBenefitApplication& aApplication, const kProductClusters& aProductClusters,
                        kBenefitDiscountWriter& aWriter, const kBenefitTriggerLineSplit& aSplit,
                        const tBenefitTotals& aTotals)
      : fApplication(aApplication),
        fProductClusters(aProductClusters),
        fWriter(aWriter),
        fSplit(aSplit),
        fTotals(aTotals),
        fTrace(aApplication.fTrace) {}
  kGlobalAmountBenefits(const kGlobalAmountBenefits&) = delete;
  kGlobalAmountBenefits& operator=(const kGlobalAmountBenefits&) = delete;

  bool GlobalAmount();

 private:
  void GlobalAmountOnTriggers(TAmountWalk& aWalk);
  void GlobalAmountOnOthers(TAmountWalk& aWalk);
  void GlobalAmountOnTransaction(TAmountWalk& aWalk);
  // Whether a group of total amount aTotalAmount reaches a discount over aGroupPrice; aDiscount is
  // that discount under the usage caps.
  bool GroupDiscount(TAmountWalk& aWalk, Currency aTotalAmount, Currency aGroupPrice, Currency& aDiscount) const;

  const tBenefitApplication& fApplication;
  const kProductClusters& fProductClusters;
  kBenefitDiscountWriter& fWriter;
  const kBenefitTriggerLineSplit& fSplit;
  const tBenefitTotals fTotals;
  const tBenefitTrace& fTrace;
};

}  // namespace promoe
