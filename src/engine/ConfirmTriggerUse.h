#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace promoe {

class kPromoDefinition;
class kPromoDocumentLines;
class kPromoEngine;

// Moves a concluded promotion's tentative use of its trigger lines to confirmed use. A recursive
// definition may have counted fewer applications than its triggers took (limits): only aCount x each
// trigger's requirement is confirmed, running across the lines in order, and the caller clears the
// rest. aCountName names aCount in the trace lines ("aAnalyzePromoResult.PromoCount" for a basket,
// "lPromoCount" for customer prices).
void ConfirmTriggerUse(const kPromoEngine& aEngine, const std::string& aDocumentId, const kPromoDefinition& aDefinition,
                       const kPromoDocumentLines& aTriggerLines, int32_t aCount, std::string_view aCountName);

}  // namespace promoe
