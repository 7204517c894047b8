/*
 * Finds a translated text by language and then by field, turning to the default language only when
 * the requested one has no entry at all.
 */
#include "catalogue/Translatable.h"

#include "base/TextUtils.h"

namespace promoe {

namespace {

// Uses find rather than operator[], so a missing field gives an empty text and adds nothing to the
// map.
std::string FieldOf(const std::map<std::string, std::string, std::less<>>& aFields, std::string_view aFieldName) {
  const auto lFound = aFields.find(aFieldName);
  return lFound == aFields.end() ? std::string() : lFound->second;
}

}  // namespace

std::string Translatable::GetTranslableField(std::string_view aLanguageCode, std::string_view aFieldName,
                                             std::string_view aDefaultLanguage) const {
  const auto lLanguage = find(LowerCase(aLanguageCode));
  if (lLanguage != end()) return FieldOf(lLanguage->second, aFieldName);
  return GetDefaultLanguageField(aFieldName, aDefaultLanguage);
}

std::string Translatable::GetDefaultLanguageField(std::string_view aFieldName,
                                                  std::string_view aDefaultLanguage) const {
  // Without this check an entry stored under an empty language code would be taken as the default.
  if (aDefaultLanguage.empty()) return {};
  const auto lLanguage = find(LowerCase(aDefaultLanguage));
  return lLanguage == end() ? std::string() : FieldOf(lLanguage->second, aFieldName);
}

}  // namespace promoe
