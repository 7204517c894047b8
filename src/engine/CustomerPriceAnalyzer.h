#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "base/Currency.h"
#include "document/kPromoDocumentLines.h"
#include "engine/DocumentTrace.h"

namespace promoe {

class kPromoDefinition;
class kPromoDocument;
class kPromoDocumentLine;
class kPromoEngine;
class kPromoSolverSub2Item;
class kPromoTrigger;

// One candidate promotion tried on every line of a customer-prices request
// (kPromoEngine::AnalyzePromoCustomerPrice). Each line is a product of quantity 1 taken by itself:
// 1. the request's eligibility for the promotion, once;
// 2. per line, each trigger counted on that line alone (product quantity and amount; the request's coupon,
//    which serves one promotion of the request unless the trigger ignores cumulation; never a payment),
//    taking exactly count x requirement of the line as tentative use, also for a promotion that is not
//    recursive;
// 3. a triggerable line concludes the promotion on its own: limits, benefits through AssignBenefit, the
//    promotion recorded as applied and the use of its trigger lines confirmed (for a recursive promotion
//    only the count's share); what is left tentative is cleared after every line.
// Every step writes a trace line through the engine's Log with the request's fId.
class CustomerPriceAnalyzer : private DocumentTrace {
 public:
  // aPromoCouponUsed is the request's coupon type once a promotion has used it; it outlives the analyzer.
  CustomerPriceAnalyzer(const kPromoEngine& aEngine, kPromoDocument& aDocument, const kPromoSolverSub2Item& aItem,
                        std::string& aPromoCouponUsed);
  CustomerPriceAnalyzer(const CustomerPriceAnalyzer&) = delete;
  CustomerPriceAnalyzer& operator=(const CustomerPriceAnalyzer&) = delete;

  void Run();

 private:
  using CountByProduct = std::map<std::string, int32_t>;

  // Working data of one document line, made afresh for each.
  struct LineWork {
    kPromoDocumentLines fTriggerLines = kPromoDocumentLines::View();  // the line itself at most
    int32_t fPromoCount = -1;                                         // -1 while no trigger has been counted
    CountByProduct fCountByProduct;
    bool fTriggerable = false;
    std::string fTempCouponUsed;  // the coupon type a coupon trigger counted on this line
  };

  int32_t CountTrigger(const kPromoTrigger& aTrigger, int32_t aTriggerNr, kPromoDocumentLine& aLine, LineWork& aWork,
                       CountByProduct& aCountByProduct);
  int32_t CountQuantity(const kPromoTrigger& aTrigger, int32_t aTriggerNr, kPromoDocumentLine& aLine, LineWork& aWork);
  int32_t CountSameProductQuantity(const kPromoTrigger& aTrigger, int32_t aTriggerNr, kPromoDocumentLine& aLine,
                                   LineWork& aWork, CountByProduct& aCountByProduct);
  int32_t CountAmount(const kPromoTrigger& aTrigger, int32_t aTriggerNr, kPromoDocumentLine& aLine, LineWork& aWork);
  int32_t CountCoupon(const kPromoTrigger& aTrigger, LineWork& aWork);
  void Combine(const kPromoTrigger& aTrigger, int32_t aTriggerNr, int32_t aCount, const CountByProduct& aCountByProduct,
               LineWork& aWork);
  // False when the period usage limit is reached: the promotion is then not tried on further lines.
  bool Conclude(LineWork& aWork);

  bool Matches(const kPromoTrigger& aTrigger, const kPromoDocumentLine& aLine) const;
  Currency AvailableQuantity(const kPromoTrigger& aTrigger, const kPromoDocumentLine& aLine) const;
  Currency AvailableAmount(const kPromoTrigger& aTrigger, const kPromoDocumentLine& aLine) const;
  // Takes up to aToTake of the line (when it has something available) as tentative use of trigger aTriggerNr.
  void ConsumeQuantity(kPromoDocumentLine& aLine, Currency aAvailable, int32_t aTriggerNr, Currency aToTake) const;
  void ConsumeAmount(kPromoDocumentLine& aLine, Currency aAvailable, int32_t aTriggerNr, Currency aToTake) const;
  void EnterTriggerLine(kPromoDocumentLine& aLine, LineWork& aWork) const;
  bool IsRecursive() const;

  const kPromoEngine& fEngine;
  kPromoDocument& fDocument;
  const kPromoSolverSub2Item& fItem;
  const kPromoDefinition& fDefinition;
  std::string& fPromoCouponUsed;
};

}  // namespace promoe
