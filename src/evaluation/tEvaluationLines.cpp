/*
 * Keeps what one evaluation would otherwise work out again for each candidate: line positions,
 * enabled lines and definitions by code. The constructor indexes the lines once; the enabled lines
 * and definitions are collected on first request and then reused. The cached answers hold only
 * while the lines and their listed promotion codes stay as they were. A scope object attaches the
 * whole to a document and detaches it again.
 */
#include "evaluation/tEvaluationLines.h"

#include <stdexcept>

#include "catalogue/kPromoDefinition.h"
#include "document/kPromoDocument.h"
#include "evaluation/PromoEnabledLines.h"
#include "evaluation/kPromoDefinitionList.h"

namespace promoe {

tEvaluationLines::tEvaluationLines(const kProductClusterIndex& aProductClusters,
                                   const kPromoDefinitionList& aPromoDefinitionList, const kPromoDocumentLines& aLines)
    : fProductClusters(aProductClusters, aLines), fPromoDefinitionList(aPromoDefinitionList), fLines(aLines) {
  fPositions.reserve(aLines.Count());
  fSameIdPositions.reserve(aLines.Count());
  std::unordered_map<std::string_view, uint32_t> lFirstById;
  uint32_t lPosition = 0;
  for (const kPromoDocumentLine* lLine : aLines) {
    // try_emplace keeps the first position of an identifier, so lines with ids A, B, A store 0, 1,
    // 0 and repeated lines share one position.
    fSameIdPositions.push_back(lFirstById.try_emplace(lLine->fId, lPosition).first->second);
    fPositions.emplace(lLine, lPosition++);
    fListedCodes.insert(lLine->fPromoDefinitionCodes.begin(), lLine->fPromoDefinitionCodes.end());
  }
}

uint32_t tEvaluationLines::SameIdPosition(const kPromoDocumentLine& aLine) const {
  const auto lPosition = fPositions.find(&aLine);
  if (lPosition == fPositions.end()) throw std::logic_error("tEvaluationLines: not a line of the document");
  return fSameIdPositions[lPosition->second];
}

const tEvaluationLines::tEnabledLines& tEvaluationLines::EnabledLines(const kPromoDefinition& aDefinition) {
  // A code listed by some line has its own selection, and only the latest such definition is kept.
  // The next call for another listed definition overwrites the lines behind the reference returned
  // here.
  if (fListedCodes.contains(aDefinition.fCode)) {
    if (fSelectedDefinition != &aDefinition) {
      Collect(aDefinition, fSelectedLines);
      fSelectedDefinition = &aDefinition;
    }
    return fSelectedLines;
  }
  // For a code no line lists, the selection depends only on fExcludePromoItems, so all such
  // definitions share these two entries.
  std::optional<tEnabledLines>& lCommon = fCommonLines[aDefinition.fExcludePromoItems ? 1 : 0];
  if (!lCommon) Collect(aDefinition, lCommon.emplace());
  return *lCommon;
}

void tEvaluationLines::Collect(const kPromoDefinition& aDefinition, tEnabledLines& aOut) const {
  const kPromoDocumentLines lEnabled =
      GetPromoEnabledLines(fLines, aDefinition.fCode, aDefinition.fExcludePromoItems, aOut.fOnSelectedLines);
  aOut.fLines.assign(lEnabled.begin(), lEnabled.end());
  aOut.fSaleLines.clear();
  for (kPromoDocumentLine* lLine : lEnabled)
    if (lLine->IsSaleLine()) aOut.fSaleLines.push_back(lLine);
}

const kPromoDefinition* tEvaluationLines::Find(std::string_view aCode) {
  if (const auto lKnown = fDefinitions.find(aCode); lKnown != fDefinitions.end()) return lKnown->second;
  const kPromoDefinition* lDefinition = fPromoDefinitionList.Find(aCode);
  // Stored under the definition's own code, not the caller's view. A code that is not found is not
  // remembered and is searched again next time.
  if (lDefinition) fDefinitions.emplace(lDefinition->fCode, lDefinition);
  return lDefinition;
}

// The previous pointer is kept so that nested scopes restore each other, provided they end in
// reverse order. aLines is borrowed and must outlive the scope.
tEvaluationLinesScope::tEvaluationLinesScope(kPromoDocument& aDocument, tEvaluationLines& aLines)
    : fDocument(aDocument), fPrevious(aDocument.fEvaluationLines) {
  aDocument.fEvaluationLines = &aLines;
}

tEvaluationLinesScope::~tEvaluationLinesScope() { fDocument.fEvaluationLines = fPrevious; }

}  // namespace promoe
