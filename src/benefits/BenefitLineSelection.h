#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "base/Currency.h"
#include "benefits/BenefitTrace.h"
#include "document/kPromoDocumentLines.h"

namespace promoe {

class kPromoBenefit;
class kPromoDocumentLine;

// Picks the cheapest or the dearest units among a benefit's lines, for the calculators on the dearest or
// the cheapest units. Borrows the lines, the benefit and the trace for one benefit's application; the
// grouping marks the units it takes in the lines' fQuantityToInvolve.
class BenefitLineSelection {
 public:
  BenefitLineSelection(const kPromoDocumentLines& aBenefitLines, const kPromoBenefit& aPromoBenefit,
                       Currency aGroupByMostLessExpensiveLinesCount, const BenefitTrace& aTrace)
      : fBenefitLines(aBenefitLines),
        fPromoBenefit(aPromoBenefit),
        fGroupByMostLessExpensiveLinesCount(aGroupByMostLessExpensiveLinesCount),
        fTrace(aTrace) {}

  // The candidate product lines (quantity not 0, amount above 0, optionally of one product) taken whole
  // in price order, cheapest or dearest first, until aCount items are reached.
  kPromoDocumentLines SelectMostLessExpensiveLines(bool aLessExpensive, const std::string& aProductCode,
                                                   Currency aCount) const;
  // The cheapest-product grouping: the candidates' units cut into groups of aGroupBy from the dearest
  // down; in each of the first aCount groups the aNrProductDiscountedInEachGroup cheapest units are
  // marked in the lines' fQuantityToInvolve. Answers the marked lines in order of first marking. The
  // grouping always marks the cheapest units of a group: callers pass aLessExpensive true.
  kPromoDocumentLines GetMostLessExpensiveLines(bool aLessExpensive, const std::string& aProductCode, Currency aCount,
                                                Currency aGroupBy, Currency aNrProductDiscountedInEachGroup) const;
  // Whether an amount or fixed price on the cheapest units goes by the cheapest-product grouping.
  bool GroupsCheapestUnits(bool aLessExpensive) const;
  // The lines an amount or fixed price on the dearest or cheapest units takes for aCount applications
  // (of one product, or of any when aProductCode is empty): the grouped units under the grouping,
  // otherwise whole lines up to the benefit's items.
  kPromoDocumentLines SelectForMostLessExpensive(bool aLessExpensive, bool aGrouped, const std::string& aProductCode,
                                                 int32_t aCount) const;

 private:
  std::vector<kPromoDocumentLine*> PriceOrderedCandidates(const std::string& aProductCode) const;

  const kPromoDocumentLines& fBenefitLines;
  const kPromoBenefit& fPromoBenefit;
  const Currency fGroupByMostLessExpensiveLinesCount;
  const BenefitTrace fTrace;
};

}  // namespace promoe
