#pragma once

#include <string>

namespace promoe {

class IBenefitServices;
class kPromoBenefit;
class kPromoDocument;

// The benefit's receipt text in the document's language (the store's language as default), or its
// untranslated text. Looked up once per benefit and document; the text lives as long as the document.
const std::string& TranslatedReceiptDescription(const IBenefitServices& aServices, const kPromoBenefit& aPromoBenefit,
                                                const kPromoDocument& aDocument);

}  // namespace promoe
