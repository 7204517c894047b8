#include "engine/UseTrackingText.h"

#include "base/TraceText.h"

namespace promoe {

namespace {

// A use lists every trigger of its promotion that took the line, and the trace shows a line's use
// once per trigger: the list is cut so that a definition's trace grows linearly with its triggers.
constexpr size_t kTriggerNrsShown = 20;

template <class TPart>
std::string TextOf(const TPart& aPart) {
  std::string lText;
  AppendTraceText(lText, aPart);
  return lText;
}

}  // namespace

std::string CumulativeDataText(const kPromoDocumentLineCumulativeData& aData) {
  return TextOf(TraceCumulativeData{aData});
}

std::string PaymentCumulativeDataText(const kPromoDocumentPaymentCumulativeData& aData) {
  return TextOf(TracePaymentCumulativeData{aData});
}

std::string BenefitCumulativeDataText(const kPromoBenefitLineCumulativeData& aData) {
  return TextOf(TraceBenefitCumulativeData{aData});
}

void AppendTraceText(std::string& aOut, const TraceCumulativeData& aPart) {
  if (aPart.fData.empty()) {
    aOut += "[EMPTY]";
    return;
  }
  for (const auto& [lCode, lUse] : aPart.fData) {
    AppendTraceParts(aOut, "[PROMO[", lCode, "],QUANTITY[", lUse.Quantity, "], VALUE[", lUse.Value, "],TRIGGERS[");
    lUse.TriggerNrs.AppendText(aOut, kTriggerNrsShown);
    aOut += "]]";
  }
}

void AppendTraceText(std::string& aOut, const TracePaymentCumulativeData& aPart) {
  if (aPart.fData.empty()) {
    aOut += "[EMPTY]";
    return;
  }
  for (const auto& [lCode, lAmount] : aPart.fData) AppendTraceParts(aOut, "[P", lCode, ", P", lAmount, "]");
}

void AppendTraceText(std::string& aOut, const TraceBenefitCumulativeData& aPart) {
  if (aPart.fData.empty()) {
    aOut += "[EMPTY]";
    return;
  }
  for (const auto& [lCode, lQuantity] : aPart.fData) AppendTraceParts(aOut, " PROMO[", lCode, ",", lQuantity, "]");
}

}  // namespace promoe
