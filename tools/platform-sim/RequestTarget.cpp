/*
 * Splits a raw request target into path segments and query parameters, and decodes each piece only
 * after the split. ParseRequestTarget cuts at the first "?", then at "/" and "&", and passes the
 * pieces to PercentDecode, which relies on HexValue to tell digits from other characters. A plus
 * sign becomes a blank in the query only.
 */
#include "RequestTarget.h"

#include "CaseFold.h"

namespace promoe::sim {

namespace {

int HexValue(char aChar) {
  if (aChar >= '0' && aChar <= '9') return aChar - '0';
  if (aChar >= 'a' && aChar <= 'f') return aChar - 'a' + 10;
  if (aChar >= 'A' && aChar <= 'F') return aChar - 'A' + 10;
  return -1;
}

}  // namespace

std::string PercentDecode(std::string_view aText, bool aPlusIsBlank) {
  std::string lResult;
  lResult.reserve(aText.size());
  for (size_t i = 0; i < aText.size(); ++i) {
    const char c = aText[i];
    // The length test comes first, so a "%" with fewer than two characters after it is copied as
    // it stands. "%2F" gives 2 * 16 + 15 = 47, a slash.
    if (c == '%' && i + 2 < aText.size() && HexValue(aText[i + 1]) >= 0 && HexValue(aText[i + 2]) >= 0) {
      lResult += static_cast<char>(HexValue(aText[i + 1]) * 16 + HexValue(aText[i + 2]));
      i += 2;
    } else {
      lResult += c == '+' && aPlusIsBlank ? ' ' : c;
    }
  }
  return lResult;
}

RequestTarget ParseRequestTarget(std::string_view aTarget) {
  RequestTarget lTarget;
  lTarget.fDecoded = PercentDecode(aTarget, /*aPlusIsBlank=*/false);
  // The raw target is searched, not fDecoded: "/a%2Fb" must stay one segment, "a/b".
  const size_t lQuestion = aTarget.find('?');
  const std::string_view lPath = aTarget.substr(0, lQuestion);
  size_t lStart = 0;
  while (lStart <= lPath.size()) {
    const size_t lSlash = lPath.find('/', lStart);
    const std::string_view lSegment = lPath.substr(lStart, lSlash == std::string_view::npos ? lSlash : lSlash - lStart);
    // Leading, doubled and trailing slashes leave no segment: "/env//api/" gives env and api.
    if (!lSegment.empty()) lTarget.fSegments.push_back(PercentDecode(lSegment, /*aPlusIsBlank=*/false));
    if (lSlash == std::string_view::npos) break;
    lStart = lSlash + 1;
  }
  if (lQuestion == std::string_view::npos) return lTarget;
  std::string_view lQuery = aTarget.substr(lQuestion + 1);
  while (!lQuery.empty()) {
    const size_t lAmp = lQuery.find('&');
    const std::string_view lPair = lQuery.substr(0, lAmp);
    // Only the first "=" separates: "a=b=c" gives a the value "b=c", and a lone "a" gets an empty
    // value.
    const size_t lEquals = lPair.find('=');
    const std::string lName = PercentDecode(lPair.substr(0, lEquals), /*aPlusIsBlank=*/true);
    const std::string lValue =
        lEquals == std::string_view::npos ? "" : PercentDecode(lPair.substr(lEquals + 1), /*aPlusIsBlank=*/true);
    // Names that fold alike share one entry, and the last one sent wins.
    if (!lName.empty()) lTarget.fQuery[Fold(lName)] = lValue;
    if (lAmp == std::string_view::npos) break;
    lQuery.remove_prefix(lAmp + 1);
  }
  return lTarget;
}

}  // namespace promoe::sim
