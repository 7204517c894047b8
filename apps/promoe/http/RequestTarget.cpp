/*
 * Splits a request target into a decoded path and a map of decoded query parameters. The raw text
 * is cut first, at the first question mark, then at ampersands and each pair's first equals sign,
 * and decoding follows, so an escaped "%26" inside a value cannot end it.
 */
#include "http/RequestTarget.h"

namespace promoe {

namespace {

int HexValue(char aChar) {
  if (aChar >= '0' && aChar <= '9') return aChar - '0';
  if (aChar >= 'a' && aChar <= 'f') return aChar - 'a' + 10;
  if (aChar >= 'A' && aChar <= 'F') return aChar - 'A' + 10;
  return -1;
}

std::string Decoded(std::string_view aText, bool aPlusIsBlank) {
  std::string lText;
  for (size_t i = 0; i < aText.size(); ++i) {
    // Both digits must lie inside the text, so a trailing "%4" is copied as written. "%41" gives 4
    // * 16 + 1 = 65, the letter A.
    if (aText[i] == '%' && i + 2 < aText.size()) {
      const int lHigh = HexValue(aText[i + 1]), lLow = HexValue(aText[i + 2]);
      if (lHigh >= 0 && lLow >= 0) {
        lText += static_cast<char>(lHigh * 16 + lLow);
        i += 2;
        continue;
      }
    }
    lText += aPlusIsBlank && aText[i] == '+' ? ' ' : aText[i];
  }
  return lText;
}

}  // namespace

std::string ParsedRequestTarget::Get(std::string_view aName, std::string aDefault) const {
  const auto lFound = fQuery.find(aName);
  return lFound == fQuery.end() ? aDefault : lFound->second;
}

ParsedRequestTarget ParseRequestTarget(std::string_view aTarget) {
  ParsedRequestTarget lTarget;
  const size_t lQuestion = aTarget.find('?');
  lTarget.fPath = Decoded(aTarget.substr(0, lQuestion), /*aPlusIsBlank=*/false);
  if (lQuestion == std::string_view::npos) return lTarget;
  std::string_view lQuery = aTarget.substr(lQuestion + 1);
  while (!lQuery.empty()) {
    const size_t lAmpersand = lQuery.find('&');
    const std::string_view lPair = lQuery.substr(0, lAmpersand);
    const size_t lEquals = lPair.find('=');
    // Empty pairs, as in "a=1&&b=2", are skipped; "a" without an equals sign is stored with an
    // empty value.
    if (!lPair.empty())
      lTarget.fQuery.try_emplace(Decoded(lPair.substr(0, lEquals), /*aPlusIsBlank=*/true),
                                 lEquals == std::string_view::npos
                                     ? std::string()
                                     : Decoded(lPair.substr(lEquals + 1), /*aPlusIsBlank=*/true));
    // Without this exit, npos + 1 would wrap to 0, nothing would be removed and the loop would not
    // end.
    if (lAmpersand == std::string_view::npos) break;
    lQuery.remove_prefix(lAmpersand + 1);
  }
  return lTarget;
}

}  // namespace promoe
