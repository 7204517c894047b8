#pragma once

#include <cstdio>
#include <string>
#include <string_view>

namespace promoe::sim {

// Percent-encodes every byte but the unreserved ones, as the library's client does for query values.
inline std::string UrlEncode(std::string_view aText) {
  std::string lResult;
  for (const unsigned char c : aText) {
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_' ||
        c == '.' || c == '~') {
      lResult += static_cast<char>(c);
    } else {
      char lEscape[4];
      std::snprintf(lEscape, sizeof lEscape, "%%%02X", c);
      lResult += lEscape;
    }
  }
  return lResult;
}

}  // namespace promoe::sim
