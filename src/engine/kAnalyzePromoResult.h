#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "base/Currency.h"
#include "catalogue/tZR_PromoUsageLimit.h"
#include "document/TCumulativeData.h"
#include "document/kPromoDocumentLines.h"

namespace promoe {

class kPromoSolverSub2Item;

// The outcome of analysing one candidate promotion against one document: whether its triggers hold,
// how many times it applies, and the lines that triggered it. Created by kPromoEngine::AnalyzePromo;
// owned by whoever called the analysis. Must not outlive the document whose lines it lists.
class kAnalyzePromoResult {
 public:
  explicit kAnalyzePromoResult(const kPromoSolverSub2Item* aPromoSub2Item) : fPromoSub2Item(aPromoSub2Item) {}
  kAnalyzePromoResult(const kAnalyzePromoResult&) = delete;
  kAnalyzePromoResult& operator=(const kAnalyzePromoResult&) = delete;

  // Snapshot of the tentative use of the trigger lines, so that it can be cleared after the analysis
  // and put back just before the candidate is concluded or simulated. A line already in the snapshot
  // keeps its first copy; lines without tentative use are not saved.
  void InitBackupTempCumulativeData();
  // Puts the saved tentative use back on the trigger lines (found by fPEId), replacing theirs.
  void RestoreBackupTempCumulativeData();
  // Empties the tentative use of every trigger line: every tentative use of an analysis lies on them.
  void ClearTempCumulativeData();
  // Drops from fTriggerLines the lines on which the promotion keeps no tentative quantity or amount.
  void ClearTriggersNotUsed(std::string_view aPromoDefinitionCode);

  const kPromoSolverSub2Item* fPromoSub2Item;  // the candidate; not owned
  bool fPromoTriggerable = false;
  // How many times the promotion can be applied; -1 while no trigger has been counted.
  int32_t fPromoCount = -1;
  // Lines that served as triggers, each once (by fId); a view on the document's lines.
  kPromoDocumentLines fTriggerLines = kPromoDocumentLines::View();
  int32_t fPromoDefinitionPeriodUsage = 0;  // uses in the current period, from the platform
  // Application count per product code, from same-product quantity triggers.
  std::map<std::string, int32_t> fPromoCountByProduct;
  // line fPEId -> copy of its tentative use (InitBackupTempCumulativeData).
  std::map<std::string, kPromoDocumentLineCumulativeData> fLinesTempCumulativeData;
  // fProductsQuantity of the last quantity trigger that counted.
  Currency fTriggerProductQty = Currency::FromInt(1);
  // The usage-limit rule's answer; absent when the definition has no rule or the rule was not asked.
  std::unique_ptr<tZR_PromoUsageLimit> fPromoUsageLimit;
};

}  // namespace promoe
