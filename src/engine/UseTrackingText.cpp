#include "engine/UseTrackingText.h"

namespace promoe {

namespace {

// A use lists every trigger of its promotion that took the line, and the trace shows a line's use
// once per trigger: the list is cut so that a definition's trace grows linearly with its triggers.
constexpr size_t kTriggerNrsShown = 20;

}  // namespace

std::string CumulativeDataText(const kPromoDocumentLineCumulativeData& aData) {
  if (aData.empty()) return "[EMPTY]";
  std::string lText;
  for (const auto& [lCode, lUse] : aData)
    lText += "[PROMO[" + lCode + "],QUANTITY[" + lUse.Quantity.ToString() + "], VALUE[" + lUse.Value.ToString() +
             "],TRIGGERS[" + lUse.TriggerNrs.Text(kTriggerNrsShown) + "]]";
  return lText;
}

std::string PaymentCumulativeDataText(const kPromoDocumentPaymentCumulativeData& aData) {
  if (aData.empty()) return "[EMPTY]";
  std::string lText;
  for (const auto& [lCode, lAmount] : aData) lText += "[P" + lCode + ", P" + lAmount.ToString() + "]";
  return lText;
}

std::string BenefitCumulativeDataText(const kPromoBenefitLineCumulativeData& aData) {
  if (aData.empty()) return "[EMPTY]";
  std::string lText;
  for (const auto& [lCode, lQuantity] : aData) lText += " PROMO[" + lCode + "," + lQuantity.ToString() + "]";
  return lText;
}

}  // namespace promoe
