/*
 * Turns one benefit of an applied promotion into records and, for points, into changes on the
 * lines. A point benefit first gathers its lines and their total amount, then works out the
 * points, spreads them over the lines and leaves one record for the whole. Coupons, messages and
 * raffle tickets skip the lines and go straight to the records. A simulation follows the same path
 * and differs only in where the records land and in leaving the lines alone. The multiplier works
 * on points already on the lines, so benefits that give points must be applied before it.
 */
#include "benefits/LoyaltyCalculator.h"

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "base/DelimitedText.h"
#include "base/Int128.h"
#include "base/NameValueList.h"
#include "catalogue/PromoEnums.h"
#include "catalogue/kPromoBenefit.h"
#include "catalogue/kPromoCampaign.h"
#include "catalogue/kPromoDefinition.h"
#include "document/kPromoDocument.h"
#include "evaluation/LineUseTracking.h"
#include "evaluation/kPromoSolverSub2Item.h"

// Benefits other than a price reduction: loyalty points, a points multiplier, coupons, messages and
// raffle tickets. Each leaves benefit records on the document; the point benefits also put their
// points on the lines.

namespace promoe {

namespace {

// The same key is read and written here, so points put on a line by one benefit are found by the
// next.
constexpr const char* kPointsAttribute = "Points";

// The points a line carries in its "Points" attribute; 0 without one. A text that is not a number is
// an error of the transaction: it ends the call.
Currency LinePoints(const kPromoDocumentLine& aLine) {
  const std::string lText = aLine.fAttributes.Values(kPointsAttribute);
  // An absent and an empty attribute both count as 0, so neither reaches the parser, whose failure
  // would throw.
  if (lText.empty()) return Currency();
  const std::optional<Currency> lPoints = Currency::Parse(lText);
  if (!lPoints) throw std::invalid_argument("Line [" + aLine.fId + "] has Points [" + lText + "], not a number");
  return *lPoints;
}

// aAmount / aTotalAmount x aPoints rounded to one decimal, halves to even, computed exactly.
Currency ShareOfPoints(Currency aAmount, Currency aTotalAmount, Currency aPoints) {
  // In tenths: amount x points x 10 / total over units of 1/10000 gives units^2 / (units x 1000).
  Int128 lNumerator = Int128(aAmount.Units()) * aPoints.Units();
  // The total must not be 0 here; SpreadPoints checks it before the call. For 10.00 of 30.00 and
  // 100 points: 100000 x 1000000 / (300000 x 1000) gives 333 tenths, so 33.3 points.
  Int128 lDenominator = Int128(aTotalAmount.Units()) * 1000;
  // A negative total would turn the rest comparison below around. Changing both signs keeps the
  // quotient and leaves a positive denominator.
  if (lDenominator < 0) {
    lNumerator = -lNumerator;
    lDenominator = -lDenominator;
  }
  Int128 lTenths = lNumerator / lDenominator;
  Int128 lRest = lNumerator % lDenominator;
  if (lRest < 0) {  // floor, so that the rest lies in [0, denominator)
    lTenths -= 1;
    lRest += lDenominator;
  }
  // Exactly half goes to the even tenth: 2.5 tenths become 2 and 3.5 become 4. After the floor,
  // -2.5 stands as -3 with rest one half and goes up to -2. The oddness test compares with 0
  // because the remainder of a negative odd number is -1.
  if (2 * lRest > lDenominator || (2 * lRest == lDenominator && lTenths % 2 != 0)) lTenths += 1;
  // One tenth of a point is 1000 units of 1/10000.
  return Currency::FromUnits(static_cast<int64_t>(lTenths * 1000));
}

// Spreads aPoints over the lines in proportion to their amounts: every line but the last its share
// rounded to one decimal, the last what is left, so the shares add up to aPoints. Lines of a total
// amount of 0 have no proportion: the last line takes all the points.
std::vector<Currency> SpreadPoints(const std::vector<kPromoDocumentLine*>& aLines, Currency aTotalAmount,
                                   Currency aPoints) {
  std::vector<Currency> lShares;
  Currency lGiven;
  for (size_t i = 0; i < aLines.size(); ++i) {
    Currency lShare;
    // Taking the remainder here absorbs the rounding: 100 points over three lines of 10.00 give
    // 33.3, 33.3 and 33.4. The last share may have more than one decimal: 10.05 points over two
    // equal lines give 5.0 and 5.05. A single line takes everything.
    if (i + 1 == aLines.size())
      lShare = aPoints - lGiven;
    else if (!aTotalAmount.IsZero())
      lShare = ShareOfPoints(aLines[i]->fNetAmount, aTotalAmount, aPoints);
    lGiven += lShare;
    lShares.push_back(lShare);
  }
  return lShares;
}

std::string LineIds(const std::vector<kPromoDocumentLine*>& aLines) {
  std::vector<std::string> lIds;
  for (const kPromoDocumentLine* lLine : aLines) lIds.push_back(lLine->fId);
  return JoinDelimited(lIds);
}

}  // namespace

// The item's definition must be set before construction, since its code goes into the trace here.
LoyaltyCalculator::LoyaltyCalculator(const IBenefitServices& aServices, const kPromoSolverSub2Item& aItem,
                                     const kPromoBenefit& aPromoBenefit, int32_t aPromoCount, kPromoDocument& aDocument,
                                     const kPromoDocumentLines& aBenefitLines, bool aSimulateBenefitApplication,
                                     kPromoDocumentBenefits& aSimulationBenefits)
    : fServices(aServices),
      fItem(aItem),
      fPromoBenefit(aPromoBenefit),
      fPromoCount(aPromoCount),
      fDocument(aDocument),
      fBenefitLines(aBenefitLines),
      fSimulateBenefitApplication(aSimulateBenefitApplication),
      fSimulationBenefits(aSimulationBenefits),
      fTrace(aServices, aDocument.fId, aItem.fDefinition->fCode) {}

// Builds the same record in both modes and hands its ownership to one of the two lists; aWhat only
// words the trace.
void LoyaltyCalculator::AddBenefitRecord(tkPromoBenefitType aType, const NameValueList& aAttributes,
                                         const std::string& aWhat) {
  auto lBenefit = std::make_unique<kPromoDocumentBenefit>();
  lBenefit->fType = std::string(EnumName(aType));
  // This is the campaign's sales promotion code, not the fCode that the raffle ticket call sends.
  lBenefit->fCampaign = fItem.fCampaign->fSalesPromoCampaign_Code;
  lBenefit->fSalesPromo = fItem.fDefinition->fSalesPromo_Code;
  lBenefit->fPromoDefinition = fItem.fDefinition->fCode;
  lBenefit->fAttributes = aAttributes;
  lBenefit->fSource = "PE";
  if (fSimulateBenefitApplication) {
    fTrace.Step("   |-> Is a Simulation DO NOT Add ", aWhat, " to benefits");
    fSimulationBenefits.push_back(std::move(lBenefit));
  } else {
    fTrace.Step("   |-> Add ", aWhat, " to benefits");
    fDocument.fBenefits.push_back(std::move(lBenefit));
  }
}

void LoyaltyCalculator::GivePointsToLines(const std::vector<kPromoDocumentLine*>& aLines, Currency aTotalAmount,
                                          Currency aPoints, const std::string& aSimulationText) {
  const kPromoBenefit& lBenefit = fPromoBenefit;
  // All shares are fixed before a line is changed, as the last one depends on those before it.
  const std::vector<Currency> lShares = SpreadPoints(aLines, aTotalAmount, aPoints);
  for (size_t i = 0; i < aLines.size(); ++i) {
    kPromoDocumentLine& lLine = *aLines[i];
    fTrace.Step("   Line [", lLine.fId, "] RountTo(Line NetAmount [", lLine.fNetAmount, "] / Lines Total Amount [",
                aTotalAmount, "] * lNewPoints [", aPoints, "],-1) => Points [", lShares[i], "]");
    if (fSimulateBenefitApplication) {
      fTrace.Step(aSimulationText);
      continue;
    }
    // Adds to what the line already carries: 12 points and a share of 33.3 leave 45.3. The call
    // after it gets this benefit's share alone, not the sum.
    lLine.fAttributes.Set(kPointsAttribute, (LinePoints(lLine) + lShares[i]).ToString());
    AddLineLoyaltyPoints(lLine, fItem.fDefinition->fCode, lBenefit.fLoyaltyProgram_Code,
                         lBenefit.fLoyaltyTransactionReasonCode_Code, lShares[i]);
  }
}

NameValueList LoyaltyCalculator::PointsAttributes(Currency aPoints,
                                                  const std::vector<kPromoDocumentLine*>& aLines) const {
  NameValueList lAttributes;
  lAttributes.Set("LoyaltyProgram", fPromoBenefit.fLoyaltyProgram_Code);
  // The total of the benefit, not a line's share; the line ids beside it tell where it was spread.
  lAttributes.Set("Points", aPoints.ToString());
  lAttributes.Set("Lines", LineIds(aLines));
  lAttributes.Set("ReasonCode", fPromoBenefit.fLoyaltyTransactionReasonCode_Code);
  return lAttributes;
}

void LoyaltyCalculator::LoyaltyPoints() {
  const kPromoBenefit& lBenefit = fPromoBenefit;
  fTrace.Step("LoyaltyPoints");
  std::vector<kPromoDocumentLine*> lLines;
  Currency lTotalAmount;
  for (kPromoDocumentLine* lLine : fBenefitLines.GetProductTypeLines()) {
    lLines.push_back(lLine);
    lTotalAmount += lLine->fNetAmount;
  }
  Currency lPoints;
  const Currency lStep = lBenefit.fLoyaltyPointsAmountStep;
  // With a step, the points follow the amount and the promotion count plays no part: 59.99 at a
  // step of 20 and 5 points is 2 whole steps, so 10 points. Without one, the points are given once
  // per application.
  if (!lStep.IsZero()) {
    // The whole number of steps, exactly: a quotient just below a whole number must not round up to it.
    const int64_t lSteps = lTotalAmount.Units() / lStep.Units();
    lPoints = Currency::FromFormula(lBenefit.fLoyaltyPoints.AsLongDouble() * lSteps);
    fTrace.Step("lPoints [", lPoints, "] = Benefit Points [", lBenefit.fLoyaltyPoints, "] * Trunc(TotalAmount [",
                lTotalAmount, "] / LoyaltyPointsAmountStep [", lStep, "])");
  } else {
    lPoints = Currency::FromFormula(lBenefit.fLoyaltyPoints.AsLongDouble() * fPromoCount);
    fTrace.Step("lPoints [", lPoints, "] = Benefit Points [", lBenefit.fLoyaltyPoints, "] * PromoCount [", fPromoCount,
                "]");
  }
  // A total that does not reach one step ends here, with no record and no change to the lines.
  if (lPoints.IsZero()) return;
  GivePointsToLines(lLines, lTotalAmount, lPoints, "   |-> Is a Simulation DO NOT Add Points to lines");
  AddBenefitRecord(tkPromoBenefitType::LoyaltyPoints, PointsAttributes(lPoints, lLines), "loyalty points");
}

void LoyaltyCalculator::LoyaltyPointsMultiplier() {
  const kPromoBenefit& lBenefit = fPromoBenefit;
  fTrace.Step("LoyaltyPointsMultiplier");
  if (lBenefit.fLoyaltyPointsMultiplier == 0) return;
  std::vector<kPromoDocumentLine*> lLines;
  Currency lTotalPoints;
  Currency lTotalAmount;
  for (kPromoDocumentLine* lLine : fBenefitLines.GetProductTypeLines()) {
    // Lines without points stay out of both totals, so they receive no part of the added points.
    if (lLine->fAttributes.Values(kPointsAttribute).empty()) continue;
    lLines.push_back(lLine);
    lTotalPoints += LinePoints(*lLine);
    lTotalAmount += lLine->fNetAmount;
  }
  // Only the increase is given, as the lines keep what they have: 40 points times 3 add 80. A
  // factor of 1 adds nothing and returns below; one between 0 and 1 gives a negative number, which
  // takes points away.
  const Currency lPointsToAdd = Currency::FromFormula(lBenefit.fLoyaltyPointsMultiplier * lTotalPoints.AsLongDouble() -
                                                      lTotalPoints.AsLongDouble());
  fTrace.Step("MultiplierPointsToAdd [", lPointsToAdd, "] = [", lBenefit.fLoyaltyPointsMultiplier, "] * [",
              lTotalPoints, "] - [", lTotalPoints, "]");
  if (lPointsToAdd.IsZero()) return;
  // The increase is shared by net amount, not by the points each line had. Doubling lines of 10.00
  // with 30 points and 30.00 with 10 points adds 10 and 30, so both end at 40.
  GivePointsToLines(lLines, lTotalAmount, lPointsToAdd, "   |-> Is a Simulation DO NOT change line points");
  AddBenefitRecord(tkPromoBenefitType::LoyaltyPointsMultiplier, PointsAttributes(lPointsToAdd, lLines),
                   "loyalty points multiplier");
}

void LoyaltyCalculator::Coupon() {
  fTrace.Step("Coupon");
  NameValueList lAttributes;
  lAttributes.Set("CouponRule", fPromoBenefit.fCouponRule_Code);
  // One record per application, so 3 applications leave 3 equal coupon records; a count of 0
  // leaves none.
  for (int32_t i = 0; i < fPromoCount; ++i) AddBenefitRecord(tkPromoBenefitType::Coupon, lAttributes, "coupon");
}

void LoyaltyCalculator::Message() {
  fTrace.Step("Message");
  NameValueList lAttributes;
  lAttributes.Set("Message", fPromoBenefit.fMessage_Code);
  for (int32_t i = 0; i < fPromoCount; ++i) AddBenefitRecord(tkPromoBenefitType::Message, lAttributes, "message");
}

bool LoyaltyCalculator::RaffleTicket() {
  const kPromoBenefit& lBenefit = fPromoBenefit;
  // The number asked for covers all applications at once: 2 applications of 3 tickets request 6 in
  // a single call.
  const int32_t lNrTickets = fPromoCount * lBenefit.fNrRaffleTickets;
  fTrace.Step("RaffleTicket");
  fTrace.Step("   |-> Call service to get raffle ticket AllocationId [", fDocument.fId, "] DefinitionCode [",
              fItem.fDefinition->fCode, "] CampaignCode [", fItem.fCampaign->fCode, "] Contest Code [",
              lBenefit.fContest_Code, "] Promo Count [", fPromoCount, "] Nr Raffle Tickets [",
              lBenefit.fNrRaffleTickets, "] AtLeastOneTicketAvailable [",
              (lBenefit.fAtLeastOneTicketAvailable ? "1" : "0"), "]");
  // Tickets are allocated to the transaction on the platform, in a simulation too.
  std::string lError;
  const std::vector<tZR_RaffleTicket> lTickets =
      fServices.GetRaffleTickets(fDocument.fId, fItem.fDefinition->fCode, fItem.fCampaign->fCode,
                                 lBenefit.fContest_Code, lNrTickets, lBenefit.fAtLeastOneTicketAvailable, lError);
  // An empty list stands for both a failed call and no tickets left; the error text only reaches
  // the trace. The caller learns of it through the false result, and no record is made.
  if (lTickets.empty()) {
    fTrace.Step("   |-> Tickets not available : [", lError, "]");
    return false;
  }
  // One record for each ticket received, whatever number was asked for.
  for (const tZR_RaffleTicket& lTicket : lTickets) {
    NameValueList lAttributes;
    lAttributes.Set("TicketCode", lTicket.fCode);
    lAttributes.Set("AllocationId", lTicket.fAllocationId);
    lAttributes.Set("ContestCode", lBenefit.fContest_Code);
    lAttributes.Set("RaffleCode", lBenefit.fRaffle_Code);
    lAttributes.Set("ExpirationDateTime", lTicket.fExpirationDateTime);
    lAttributes.Set("ReceiptComment_Code", lBenefit.fReceiptComment_Code);
    AddBenefitRecord(tkPromoBenefitType::RaffleTicket, lAttributes, "Raffle Ticket");
  }
  return true;
}

}  // namespace promoe
