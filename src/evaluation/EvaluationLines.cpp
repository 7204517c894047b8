/*
 * Works out once what the candidates of an evaluation keep asking about a document's lines, and
 * keeps the answers by line position. The constructor numbers the lines in document order, and the
 * sale-line flags, cluster positions, shared-id positions and use totals all rest on those
 * numbers. A cluster query filters the kept positions of the cluster through the flags of the
 * definition's enabled lines. Several answers are references to buffers that a later call refills,
 * so a caller has to finish with one before asking for the next.
 */
#include "evaluation/EvaluationLines.h"

#include <algorithm>
#include <stdexcept>

#include "catalogue/kPromoDefinition.h"
#include "document/kPromoDocument.h"
#include "evaluation/DefinitionsByCode.h"
#include "evaluation/PromoEnabledLines.h"

namespace promoe {

EvaluationLines::EvaluationLines(const ClusterMembershipIndex& aProductClusters,
                                 const DefinitionsByCode& aPromoDefinitionList, const kPromoDocumentLines& aLines)
    : fProductClusters(aProductClusters, aLines), fPromoDefinitionList(aPromoDefinitionList), fLines(aLines) {
  fPositions.reserve(aLines.Count());
  // The lines by id, then position: the first of each id is the position its lines share.
  std::vector<std::pair<std::string_view, uint32_t>> lById;
  lById.reserve(aLines.Count());
  uint32_t lPosition = 0;
  for (const kPromoDocumentLine* lLine : aLines) {
    lById.emplace_back(lLine->fId, lPosition);
    fPositions.emplace(lLine, lPosition++);
    // The set holds views, not copies, so the lines' code lists must stay unchanged while this
    // index is in use.
    fListedCodes.insert(lLine->fPromoDefinitionCodes.begin(), lLine->fPromoDefinitionCodes.end());
  }
  // Sorting puts the lowest position of each id first, and the later ones copy it from their
  // predecessor: ids A, B, A sort to (A,0), (A,2), (B,1) and give the shared positions 0, 1, 0.
  std::sort(lById.begin(), lById.end());
  fSameIdPositions.resize(lById.size());
  for (size_t lIndex = 0; lIndex < lById.size(); ++lIndex) {
    const bool lFirstOfId = lIndex == 0 || lById[lIndex].first != lById[lIndex - 1].first;
    fSameIdPositions[lById[lIndex].second] =
        lFirstOfId ? lById[lIndex].second : fSameIdPositions[lById[lIndex - 1].second];
  }
}

uint32_t EvaluationLines::SameIdPosition(const kPromoDocumentLine& aLine) const {
  const auto lPosition = fPositions.find(&aLine);
  if (lPosition == fPositions.end()) throw std::logic_error("EvaluationLines: not a line of the document");
  return fSameIdPositions[lPosition->second];
}

const EvaluationLines::EnabledLineSet& EvaluationLines::EnabledLines(const kPromoDefinition& aDefinition) {
  if (fListedCodes.contains(aDefinition.fCode)) {
    // One slot serves the listed definitions in turn, so asking for another one overwrites the set
    // that earlier references point to.
    if (fSelectedDefinition != &aDefinition) {
      Collect(aDefinition, fSelectedLines);
      fSelectedDefinition = &aDefinition;
    }
    return fSelectedLines;
  }
  // The first unlisted definition with this flag fills the slot for the later ones: the code, the
  // only other thing that differs between them, matches no line.
  std::optional<EnabledLineSet>& lCommon = fCommonLines[aDefinition.fExcludePromoItems ? 1 : 0];
  if (!lCommon) Collect(aDefinition, lCommon.emplace());
  return *lCommon;
}

void EvaluationLines::Collect(const kPromoDefinition& aDefinition, EnabledLineSet& aOut) const {
  const kPromoDocumentLines lEnabled =
      GetPromoEnabledLines(fLines, aDefinition.fCode, aDefinition.fExcludePromoItems, aOut.fOnSelectedLines);
  aOut.fLines.assign(lEnabled.begin(), lEnabled.end());
  // The set may still hold another definition's answer, so the sale lines and flags start afresh.
  aOut.fSaleLines.clear();
  aOut.fIsSaleLine.assign(fSameIdPositions.size(), false);
  for (kPromoDocumentLine* lLine : lEnabled) {
    if (!lLine->IsSaleLine()) continue;
    aOut.fSaleLines.push_back(lLine);
    if (const auto lPosition = fPositions.find(lLine); lPosition != fPositions.end())
      aOut.fIsSaleLine[lPosition->second] = true;
  }
}

const std::vector<kPromoDocumentLine*>& EvaluationLines::EnabledSaleLinesInCluster(const kPromoDefinition& aDefinition,
                                                                                   ProductClusterNumber aCluster) {
  const EnabledLineSet& lEnabled = EnabledLines(aDefinition);
  fEnabledInCluster.clear();
  // This has to come before the number is used as an index.
  if (aCluster == kNoProductCluster) return fEnabledInCluster;
  if (aCluster >= fClusterLines.size()) fClusterLines.resize(aCluster + 1);
  ClusterLines& lCluster = fClusterLines[aCluster];
  if (!lCluster.fFound) {
    if (fClusterPositions.empty()) fClusterPositions.reserve(4 * fSameIdPositions.size());
    lCluster = {static_cast<uint32_t>(fClusterPositions.size()), 0, true};
    uint32_t lPosition = 0;
    for (const kPromoDocumentLine* lLine : fLines) {
      if (fProductClusters.Contains(*lLine, aCluster)) {
        fClusterPositions.push_back(lPosition);
        ++lCluster.fCount;
      }
      ++lPosition;
    }
  }
  const auto lPositions = fClusterPositions.begin() + lCluster.fBegin;
  for (auto lPosition = lPositions; lPosition != lPositions + lCluster.fCount; ++lPosition)
    if (lEnabled.fIsSaleLine[*lPosition]) fEnabledInCluster.push_back(&fLines[*lPosition]);
  return fEnabledInCluster;
}

const kPromoDefinition* EvaluationLines::Find(std::string_view aCode) {
  if (const auto lKnown = fDefinitions.find(aCode); lKnown != fDefinitions.end()) return lKnown->second;
  const kPromoDefinition* lDefinition = fPromoDefinitionList.Find(aCode);
  // The key views the definition's own code, because the text behind aCode may not outlive the
  // call.
  if (lDefinition) fDefinitions.emplace(lDefinition->fCode, lDefinition);
  return lDefinition;
}

std::optional<EvaluationLines::LineUseTotals> EvaluationLines::UseTotals(const kPromoDocumentLine& aLine) {
  const auto lPosition = fPositions.find(&aLine);
  if (lPosition == fPositions.end()) return std::nullopt;
  // Each position has two neighbouring slots, tentative then confirmed, so position 3 uses 6 and
  // 7. Sizing them all at once keeps the returned references from being moved by a later line.
  if (fUseTotals.empty()) fUseTotals.resize(2 * fPositions.size());
  KeptUseTotals* lKept = &fUseTotals[2 * lPosition->second];
  return LineUseTotals{KeptTotals(lKept[0], aLine.fTempCumulativeData), KeptTotals(lKept[1], aLine.fCumulativeData)};
}

const EvaluationLines::UseSums& EvaluationLines::KeptTotals(KeptUseTotals& aKept,
                                                            const kPromoDocumentLineCumulativeData& aUses) {
  if (aKept.fUses == &aUses && aKept.fVersion == aUses.Version()) return aKept.fTotals;
  aKept.fTotals = {};
  for (const auto& [lCode, lUse] : aUses) {
    // Codes the catalogue lacks are left out because IsConflictingUse never lets them conflict.
    if (!Find(lCode)) continue;
    aKept.fTotals.fQuantity += lUse.Quantity;
    aKept.fTotals.fValue += lUse.Value;
    ++aKept.fTotals.fEntries;
  }
  aKept.fUses = &aUses;
  aKept.fVersion = aUses.Version();
  return aKept.fTotals;
}

bool EvaluationLines::IsApplied(const std::vector<std::string>& aApplied, std::string_view aCode) {
  // A list shorter than what was taken is not the same list grown, so its codes are gathered again
  // from the start.
  if (aApplied.size() < fAppliedTaken) {
    fAppliedCodes.clear();
    fAppliedUnknownCodes.clear();
    fAppliedTaken = 0;
  }
  for (; fAppliedTaken < aApplied.size(); ++fAppliedTaken) {
    const std::string& lCode = aApplied[fAppliedTaken];
    // Known codes are kept as views of the catalogue's strings, since those in aApplied can move
    // when that vector grows; unknown ones are copied.
    if (const kPromoDefinition* lDefinition = Find(lCode))
      fAppliedCodes.insert(lDefinition->fCode);
    else
      fAppliedUnknownCodes.push_back(lCode);
  }
  return fAppliedCodes.contains(aCode) ||
         std::find(fAppliedUnknownCodes.begin(), fAppliedUnknownCodes.end(), aCode) != fAppliedUnknownCodes.end();
}

EvaluationLinesScope::EvaluationLinesScope(kPromoDocument& aDocument, EvaluationLines& aLines)
    : fDocument(aDocument), fPrevious(aDocument.fEvaluationLines) {
  aDocument.fEvaluationLines = &aLines;
}

// Putting the previous index back, rather than null, lets scopes nest on one document as long as
// they end in reverse order.
EvaluationLinesScope::~EvaluationLinesScope() { fDocument.fEvaluationLines = fPrevious; }

}  // namespace promoe
