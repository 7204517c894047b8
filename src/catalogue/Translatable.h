#pragma once

#include <map>
#include <string>
#include <string_view>

namespace promoe {

// Translations of a catalogue object: lower-cased language code -> field name -> translated text.
// Field names in use: "description" (campaign, definition), "receiptdescriptiontranslatable"
// (definition), "receiptdescription" (benefit). A language entry exists as soon as any translation
// record names the language, even when it holds no field.
class Translatable : public std::map<std::string, std::map<std::string, std::string, std::less<>>, std::less<>> {
 public:
  // The field in aLanguageCode (looked up lower-cased). When that language has an entry, its text
  // for the field or empty: the default language is not consulted then. Otherwise the default
  // language's text for the field, or empty.
  std::string GetTranslableField(std::string_view aLanguageCode, std::string_view aFieldName,
                                 std::string_view aDefaultLanguage) const;
  // The default language's text for the field (looked up lower-cased); empty when the default
  // language is empty or absent.
  std::string GetDefaultLanguageField(std::string_view aFieldName, std::string_view aDefaultLanguage) const;
};

}  // namespace promoe
