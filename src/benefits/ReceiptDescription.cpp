/*
 * Finds a benefit's receipt text on first request and keeps it in the document's cache, which is
 * filled even through a const document.
 */
#include "benefits/ReceiptDescription.h"

#include <utility>

#include "benefits/IBenefitServices.h"
#include "catalogue/kPromoBenefit.h"
#include "document/kPromoDocument.h"

namespace promoe {

const std::string& TranslatedReceiptDescription(const IBenefitServices& aServices, const kPromoBenefit& aPromoBenefit,
                                                const kPromoDocument& aDocument) {
  // The key is the benefit's address; once an entry exists, later changes to the benefit's text or
  // the document's language no longer show.
  const auto [lEntry, lNew] = aDocument.fReceiptDescriptions.try_emplace(&aPromoBenefit);
  if (!lNew) return lEntry->second;
  const auto& lStoresLanguage = aServices.StoresLanguage();
  const auto lStore = lStoresLanguage.find(aDocument.fStore);
  const std::string lDefaultLanguage = lStore == lStoresLanguage.end() ? std::string() : lStore->second;
  std::string lText = aPromoBenefit.GetTranslableField(aDocument.fLanguage, "receiptdescription", lDefaultLanguage);
  lEntry->second = lText.empty() ? aPromoBenefit.fReceiptDescription : std::move(lText);
  return lEntry->second;
}

}  // namespace promoe
