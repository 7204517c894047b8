/*
 * Saves, clears and restores the tentative use on an analysis's trigger lines, and cuts that list
 * down to the lines really used.
 */
#include "engine/kAnalyzePromoResult.h"

namespace promoe {

void kAnalyzePromoResult::InitBackupTempCumulativeData() {
  for (const kPromoDocumentLine* lLine : fTriggerLines)
    if (!lLine->fTempCumulativeData.empty())
      fLinesTempCumulativeData.try_emplace(lLine->fPEId, lLine->fTempCumulativeData);
}

// A line without a saved copy keeps the use it has now; it is not emptied.
void kAnalyzePromoResult::RestoreBackupTempCumulativeData() {
  for (kPromoDocumentLine* lLine : fTriggerLines)
    if (const auto lSaved = fLinesTempCumulativeData.find(lLine->fPEId); lSaved != fLinesTempCumulativeData.end())
      lLine->fTempCumulativeData = lSaved->second;
}

void kAnalyzePromoResult::ClearTempCumulativeData() {
  for (kPromoDocumentLine* lLine : fTriggerLines) lLine->fTempCumulativeData.clear();
}

void kAnalyzePromoResult::ClearTriggersNotUsed(std::string_view aPromoDefinitionCode) {
  kPromoDocumentLines lKept = kPromoDocumentLines::View();
  for (kPromoDocumentLine* lLine : fTriggerLines) {
    const auto lUse = lLine->fTempCumulativeData.find(std::string(aPromoDefinitionCode));
    // Either measure is enough: quantity 0 with value 12.5 keeps the line, while a missing entry
    // or two zeros drops it.
    if (lUse != lLine->fTempCumulativeData.end() &&
        (lUse->second.Quantity > Currency() || lUse->second.Value > Currency()))
      lKept.Add(*lLine);
  }
  fTriggerLines = std::move(lKept);
}

}  // namespace promoe
