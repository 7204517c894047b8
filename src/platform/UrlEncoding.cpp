/*
 * Percent-encodes text byte by byte for use in a URL; the path and segment forms differ only in
 * how they treat "/" and dots before handing the rest to UrlEncodeComponent.
 */
#include "platform/UrlEncoding.h"

namespace promoe {

std::string UrlEncodeComponent(std::string_view aText) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string lResult;
  lResult.reserve(aText.size());
  for (const char lChar : aText) {
    // A plain char may be negative, which would make the kHex index negative; as unsigned, byte
    // 0xC3 gives "%C3".
    const auto lByte = static_cast<unsigned char>(lChar);
    const bool lUnreserved = (lByte >= 'A' && lByte <= 'Z') || (lByte >= 'a' && lByte <= 'z') ||
                             (lByte >= '0' && lByte <= '9') || lByte == '-' || lByte == '.' || lByte == '_' ||
                             lByte == '~';
    if (lUnreserved) {
      lResult += lChar;
    } else {
      lResult += '%';
      lResult += kHex[lByte >> 4];
      lResult += kHex[lByte & 0x0F];
    }
  }
  return lResult;
}

std::string UrlEncodePath(std::string_view aPath) {
  std::string lResult;
  size_t lStart = 0;
  while (true) {
    size_t lSlash = aPath.find('/', lStart);
    // At the last segment lSlash is npos, and the huge count makes substr take the rest.
    lResult += UrlEncodeComponent(aPath.substr(lStart, lSlash - lStart));
    if (lSlash == std::string_view::npos) return lResult;
    lResult += '/';
    lStart = lSlash + 1;
  }
}

std::string UrlEncodeSegment(std::string_view aText) {
  if (aText == ".") return "%2E";
  if (aText == "..") return "%2E%2E";
  return UrlEncodeComponent(aText);
}

}  // namespace promoe
