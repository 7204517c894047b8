#pragma once

#include <string>

#include "document/TCumulativeData.h"

namespace promoe {

// Text forms of the use dictionaries for trace lines; "[EMPTY]" for an empty dictionary. Currency is
// written in its shortest decimal form.

// "[PROMO[P1],QUANTITY[2], VALUE[0],TRIGGERS[1,2]]" per entry; a list of more than 20 trigger numbers
// shows its first 20 and how many more it holds ("TRIGGERS[1,2,...,20,...(+9980)]").
std::string CumulativeDataText(const kPromoDocumentLineCumulativeData& aData);
// "[PP1, P12.5]" per entry.
std::string PaymentCumulativeDataText(const kPromoDocumentPaymentCumulativeData& aData);
// " PROMO[P1,2]" per entry.
std::string BenefitCumulativeDataText(const kPromoBenefitLineCumulativeData& aData);

// The same texts as trace line pieces, written straight into the line (see TraceText.h).
struct TraceCumulativeData {
  const kPromoDocumentLineCumulativeData& fData;
};
struct TracePaymentCumulativeData {
  const kPromoDocumentPaymentCumulativeData& fData;
};
struct TraceBenefitCumulativeData {
  const kPromoBenefitLineCumulativeData& fData;
};
void AppendTraceText(std::string& aOut, const TraceCumulativeData& aPart);
void AppendTraceText(std::string& aOut, const TracePaymentCumulativeData& aPart);
void AppendTraceText(std::string& aOut, const TraceBenefitCumulativeData& aPart);

}  // namespace promoe
