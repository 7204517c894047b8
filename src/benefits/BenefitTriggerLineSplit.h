#pragma once

#include <map>
#include <string>

#include "base/Currency.h"
#include "benefits/BenefitApplication.h"
#include "catalogue/PromoEnums.h"

namespace promoe {

class BenefitDiscountWriter;
class kPromoDocumentLine;

// Benefit line fId -> the quantity of that line a benefit was computed on, handed from a calculator's
// own first step to the split of its discount over the trigger lines.
using LinesInvolvedInBenefit = std::map<std::string, Currency>;

// The split of a discount computed from the benefit lines over the application's fLinesToApplyDiscount
// (which must be given): the trigger lines and, for BothOnTriggerAndBenefitLines, the benefit lines too,
// in proportion to their amounts. Borrows everything for one benefit's application.
class BenefitTriggerLineSplit {
 public:
  BenefitTriggerLineSplit(const BenefitApplication& aApplication, BenefitDiscountWriter& aWriter,
                          const BenefitTotals& aTotals)
      : fApplication(aApplication), fWriter(aWriter), fTotals(aTotals), fTrace(aApplication.fTrace) {}
  BenefitTriggerLineSplit(const BenefitTriggerLineSplit&) = delete;
  BenefitTriggerLineSplit& operator=(const BenefitTriggerLineSplit&) = delete;

  Currency GetTotalAmountOfLinesToApplyDiscount(tkDiscountSplitType aDiscountSplitType,
                                                const LinesInvolvedInBenefit* aLinesInvolvedinBenefit) const;
  bool SplitDiscountOnLinesToApplyDiscount(tkDiscountSplitType aDiscountSplitType,
                                           const LinesInvolvedInBenefit* aLinesInvolvedinBenefit, Currency aTotalAmount,
                                           Currency aTotalDiscountAmount, Currency aTotalAmountBeforeDiscount) const;

 private:
  Currency QuantityFoundToApplyDiscount(const kPromoDocumentLine& aLine, tkDiscountSplitType aDiscountSplitType,
                                        const LinesInvolvedInBenefit* aLinesInvolvedinBenefit) const;

  const BenefitApplication& fApplication;
  BenefitDiscountWriter& fWriter;
  const BenefitTotals fTotals;
  const BenefitTrace& fTrace;
};

}  // namespace promoe
