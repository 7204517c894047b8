/*
 * Turns a two-level JSON object into nested maps with folded keys and folds each query the same
 * way, so case matters on neither side of a look-up.
 */
#include "DecodeTable.h"

#include <stdexcept>

#include "CaseFold.h"

namespace promoe::sim {

DecodeTable::DecodeTable(const nlohmann::json& aFile) {
  if (!aFile.is_object()) throw std::runtime_error("must hold an object of fields");
  for (const auto& [lField, lValues] : aFile.items()) {
    if (!lValues.is_object()) throw std::runtime_error("field " + lField + " must hold an object of values");
    // Field names that differ only in case share one inner map. If a value is then given twice,
    // the one read later replaces the earlier.
    auto& lTexts = fTexts[Fold(lField)];
    for (const auto& [lValue, lText] : lValues.items()) {
      if (!lText.is_string()) throw std::runtime_error("the text of " + lField + " " + lValue + " must be a string");
      lTexts[Fold(lValue)] = lText.get<std::string>();
    }
  }
}

std::optional<std::string> DecodeTable::Decode(const std::string& aField, const std::string& aValue) const {
  const auto lField = fTexts.find(Fold(aField));
  if (lField == fTexts.end()) return std::nullopt;
  const auto lText = lField->second.find(Fold(aValue));
  if (lText == lField->second.end()) return std::nullopt;
  return lText->second;
}

}  // namespace promoe::sim
