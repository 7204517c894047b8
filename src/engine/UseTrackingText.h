#pragma once

#include <string>

#include "document/TCumulativeData.h"

namespace promoe {

// Text forms of the use dictionaries for trace lines; "[EMPTY]" for an empty dictionary. Currency is
// written in its shortest decimal form.

// "[PROMO[P1],QUANTITY[2], VALUE[0],TRIGGERS[1,2]]" per entry.
std::string CumulativeDataText(const kPromoDocumentLineCumulativeData& aData);
// "[PP1, P12.5]" per entry.
std::string PaymentCumulativeDataText(const kPromoDocumentPaymentCumulativeData& aData);
// " PROMO[P1,2]" per entry.
std::string BenefitCumulativeDataText(const kPromoBenefitLineCumulativeData& aData);

}  // namespace promoe
