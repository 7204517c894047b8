#pragma once

#include <string_view>

namespace promoe {

class kPromoDefinition;
class kPromoDefinitionList;
class kPromoDocumentLines;

// Which lines a promotion may look at. Both answer a new view on aLines, in the order of aLines; line
// types are not filtered.

// When some line lists aPromoDefinition in its fPromoDefinitionCodes, the promotion is on selected
// lines (aPromoOnSelectedLines true) and only those lines are candidates; otherwise the candidates are
// the lines that list no promotion at all. With aExludePromoItems, lines whose attribute
// ItemInPromotion is "true" (any case) are left out as well.
kPromoDocumentLines GetPromoEnabledLines(const kPromoDocumentLines& aLines, std::string_view aPromoDefinition,
                                         bool aExludePromoItems, bool& aPromoOnSelectedLines);

// The lines on which no promotion has benefit use that conflicts with aPromoDefinition (the
// cumulation rule applied to the benefits already given).
kPromoDocumentLines GetPromoEnabledBenefitLines(const kPromoDocumentLines& aLines,
                                                const kPromoDefinition& aPromoDefinition,
                                                const kPromoDefinitionList& aPromoDefinitionList);

}  // namespace promoe
