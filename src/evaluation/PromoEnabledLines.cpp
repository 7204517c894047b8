/*
 * Narrows a list of lines to those a promotion may look at, by two separate filters. One goes by
 * the promotion codes the lines list, the other by the benefit use already recorded on them. Both
 * return pointers to the caller's lines and change none of them.
 */
#include "evaluation/PromoEnabledLines.h"

#include <algorithm>

#include "base/TextUtils.h"
#include "document/kPromoDocumentLines.h"
#include "evaluation/ConflictingUse.h"
#include "evaluation/EvaluationLines.h"

namespace promoe {

namespace {

bool ListsDefinition(const kPromoDocumentLine& aLine, std::string_view aPromoDefinition) {
  return std::find(aLine.fPromoDefinitionCodes.begin(), aLine.fPromoDefinitionCodes.end(), aPromoDefinition) !=
         aLine.fPromoDefinitionCodes.end();
}

bool IsItemInPromotion(const kPromoDocumentLine& aLine) {
  return aLine.fAttributes.IndexOfName("ItemInPromotion") >= 0 &&
         LowerCase(aLine.fAttributes.Values("ItemInPromotion")) == "true";
}

}  // namespace

kPromoDocumentLines GetPromoEnabledLines(const kPromoDocumentLines& aLines, std::string_view aPromoDefinition,
                                         bool aExludePromoItems, bool& aPromoOnSelectedLines) {
  // This needs a full pass before the selection, because one listing line anywhere changes the
  // rule for every line. With lines listing {A}, {} and {B}, promotion A gets only the first,
  // while promotion C, listed nowhere, gets only the second.
  aPromoOnSelectedLines = std::any_of(aLines.begin(), aLines.end(), [&](const kPromoDocumentLine* aLine) {
    return ListsDefinition(*aLine, aPromoDefinition);
  });
  kPromoDocumentLines lResult = kPromoDocumentLines::View();
  for (kPromoDocumentLine* lLine : aLines) {
    const bool lCandidate =
        aPromoOnSelectedLines ? ListsDefinition(*lLine, aPromoDefinition) : lLine->fPromoDefinitionCodes.empty();
    if (!lCandidate) continue;
    if (aExludePromoItems && IsItemInPromotion(*lLine)) continue;
    lResult.Add(*lLine);
  }
  return lResult;
}

std::vector<kPromoDocumentLine*> GetPromoEnabledBenefitLines(std::span<kPromoDocumentLine* const> aLines,
                                                             const kPromoDefinition& aPromoDefinition,
                                                             EvaluationLines& aEvaluationLines) {
  // A definition that cannot conflict keeps all lines, without a look at their entries.
  if (!CanConflictWithUse(aPromoDefinition)) return {aLines.begin(), aLines.end()};
  std::vector<kPromoDocumentLine*> lResult;
  for (kPromoDocumentLine* lLine : aLines) {
    // One conflicting entry drops the line; a line without benefit entries always stays.
    const bool lConflicts = std::any_of(
        lLine->fBenefitCumulativeData.begin(), lLine->fBenefitCumulativeData.end(), [&](const auto& aEntry) {
          return IsConflictingUse(aPromoDefinition, aEntry.first, aEvaluationLines.Find(aEntry.first));
        });
    if (!lConflicts) lResult.push_back(lLine);
  }
  return lResult;
}

}  // namespace promoe
