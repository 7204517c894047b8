#pragma once

#include <cstdint>
#include <string>

#include "catalogue/tZR_PromoUsageLimit.h"

namespace promoe {

class kPromoEngine;
class kPromoSolverSub2Item;

// Checks that the two customer requests (kGetCustomerPromoDocument and kPromoDocument, the only types these
// templates are made for) run on a candidate before they count it. Each writes its trace lines through the
// engine's Log with the request's fId.

// The candidate's eligibility, in this order: already applied, ignored by the host, campaign dates and
// channel, loyalty-customer cluster, suspended loyalty card, customer cluster, suspended customer card. The
// first that fails writes "Not applied because promotion <code> ..." and answers false. Membership is asked
// even for an empty customer code. There is no check of strict non-cumulation here.
template <class TDocument>
bool IsCustomerRequestEligible(const kPromoEngine& aEngine, const TDocument& aDocument,
                               const kPromoSolverSub2Item& aItem);

// The candidate's uses in the current period, as the platform counts them (0 when it cannot tell).
template <class TDocument>
int32_t GetCustomerPeriodUsage(const kPromoEngine& aEngine, const TDocument& aDocument,
                               const kPromoSolverSub2Item& aItem);

// The definition's usage-limit rule for the request's customers (call it only when the definition has a
// rule). aCount becomes 0 when the definition limits its use by a coupon type other than the request's,
// and when the rule leaves no number, no discount amount or no amount before discount; the platform is
// asked in every case. Answers the platform's answer.
template <class TDocument>
tZR_PromoUsageLimit CheckCustomerUsageLimitRule(const kPromoEngine& aEngine, const TDocument& aDocument,
                                                const kPromoSolverSub2Item& aItem, const std::string& aCouponBarCode,
                                                int32_t& aCount);

}  // namespace promoe
