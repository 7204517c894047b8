/*
 * Shortens a secret token for display and swaps it for that short form wherever it appears in a
 * text.
 */
#include "platform/TokenMask.h"

namespace promoe {

std::string MaskToken(std::string_view aToken) {
  constexpr size_t kShown = 4;
  constexpr std::string_view kEllipsis = "\u2026";
  if (aToken.size() <= 2 * kShown) return std::string(kEllipsis);
  return std::string(aToken.substr(0, kShown)) + std::string(kEllipsis);
}

std::string RedactToken(std::string aText, std::string_view aToken) {
  if (aToken.empty()) return aText;
  const std::string lMasked = MaskToken(aToken);
  // The search resumes behind the inserted mask; a token that is itself "…" would otherwise be
  // found again forever.
  for (size_t lPos = aText.find(aToken); lPos != std::string::npos; lPos = aText.find(aToken, lPos + lMasked.size())) {
    aText.replace(lPos, aToken.size(), lMasked);
  }
  return aText;
}

}  // namespace promoe
