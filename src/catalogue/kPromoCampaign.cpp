/*
 * Looks up a campaign's translated text through fTranslatable, choosing the lookup by whether a
 * language code was given.
 */
#include "catalogue/kPromoCampaign.h"

namespace promoe {

std::string kPromoCampaign::GetTranslableField(std::string_view aLanguageCode, std::string_view aFieldName,
                                               std::string_view aDefaultLanguage) const {
  if (aLanguageCode.empty()) return fTranslatable.GetDefaultLanguageField(aFieldName, aDefaultLanguage);
  return fTranslatable.GetTranslableField(aLanguageCode, aFieldName, aDefaultLanguage);
}

}  // namespace promoe
