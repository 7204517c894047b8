#pragma once

#include <span>
#include <string_view>
#include <vector>

namespace promoe {

class kPromoDefinition;
class kPromoDocumentLine;
class kPromoDocumentLines;
class EvaluationLines;

// Which lines a promotion may look at, in the order of aLines; line types are not filtered.

// When some line lists aPromoDefinition in its fPromoDefinitionCodes, the promotion is on selected
// lines (aPromoOnSelectedLines true) and only those lines are candidates; otherwise the candidates are
// the lines that list no promotion at all. With aExludePromoItems, lines whose attribute
// ItemInPromotion is "true" (any case) are left out as well. The answer is a new view on aLines.
kPromoDocumentLines GetPromoEnabledLines(const kPromoDocumentLines& aLines, std::string_view aPromoDefinition,
                                         bool aExludePromoItems, bool& aPromoOnSelectedLines);

// The lines on which no promotion has benefit use that conflicts with aPromoDefinition (the
// cumulation rule applied to the benefits already given), the definitions of the entries found through
// the evaluation's index.
std::vector<kPromoDocumentLine*> GetPromoEnabledBenefitLines(std::span<kPromoDocumentLine* const> aLines,
                                                             const kPromoDefinition& aPromoDefinition,
                                                             EvaluationLines& aEvaluationLines);

}  // namespace promoe
