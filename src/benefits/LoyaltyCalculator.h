#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "base/Currency.h"
#include "benefits/BenefitTrace.h"
#include "catalogue/PromoEnums.h"
#include "document/kPromoDocumentBenefit.h"

namespace promoe {

class IBenefitServices;
class NameValueList;
class kPromoBenefit;
class kPromoDocument;
class kPromoDocumentLine;
class kPromoDocumentLines;
class kPromoSolverSub2Item;

// The benefits other than a price reduction: loyalty points, a points multiplier, coupons, messages and
// raffle tickets. Each leaves benefit records on the document, or in aSimulationBenefits in a simulation;
// the point benefits also put their points on the benefit lines (not in a simulation). Borrows everything
// for one benefit's application.
class LoyaltyCalculator {
 public:
  LoyaltyCalculator(const IBenefitServices& aServices, const kPromoSolverSub2Item& aItem,
                    const kPromoBenefit& aPromoBenefit, int32_t aPromoCount, kPromoDocument& aDocument,
                    const kPromoDocumentLines& aBenefitLines, bool aSimulateBenefitApplication,
                    kPromoDocumentBenefits& aSimulationBenefits);
  LoyaltyCalculator(const LoyaltyCalculator&) = delete;
  LoyaltyCalculator& operator=(const LoyaltyCalculator&) = delete;

  void LoyaltyPoints();
  void LoyaltyPointsMultiplier();
  void Coupon();
  void Message();
  // False when the platform allocates no ticket.
  bool RaffleTicket();

 private:
  // A benefit record of the promotion on the document, or in the simulation benefits.
  void AddBenefitRecord(tkPromoBenefitType aType, const NameValueList& aAttributes, const std::string& aWhat);
  void GivePointsToLines(const std::vector<kPromoDocumentLine*>& aLines, Currency aTotalAmount, Currency aPoints,
                         const std::string& aSimulationText);
  NameValueList PointsAttributes(Currency aPoints, const std::vector<kPromoDocumentLine*>& aLines) const;

  const IBenefitServices& fServices;
  const kPromoSolverSub2Item& fItem;
  const kPromoBenefit& fPromoBenefit;
  const int32_t fPromoCount;
  kPromoDocument& fDocument;
  const kPromoDocumentLines& fBenefitLines;
  const bool fSimulateBenefitApplication;
  kPromoDocumentBenefits& fSimulationBenefits;
  const BenefitTrace fTrace;
};

}  // namespace promoe
