#include "benefits/ReceiptDescription.h"

#include "benefits/IBenefitServices.h"
#include "catalogue/kPromoBenefit.h"
#include "document/kPromoDocument.h"

namespace promoe {

std::string TranslatedReceiptDescription(const IBenefitServices& aServices, const kPromoBenefit& aPromoBenefit,
                                         const kPromoDocument& aDocument) {
  const auto& lStoresLanguage = aServices.StoresLanguage();
  const auto lStore = lStoresLanguage.find(aDocument.fStore);
  const std::string lDefaultLanguage = lStore == lStoresLanguage.end() ? std::string() : lStore->second;
  std::string lText = aPromoBenefit.GetTranslableField(aDocument.fLanguage, "receiptdescription", lDefaultLanguage);
  return lText.empty() ? aPromoBenefit.fReceiptDescription : lText;
}

}  // namespace promoe
