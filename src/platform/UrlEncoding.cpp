#include "platform/UrlEncoding.h"

#include <curl/curl.h>

#include <climits>
#include <memory>
#include <new>

namespace promoe {

std::string UrlEncodeComponent(std::string_view aText) {
  if (aText.empty()) return {};
  if (aText.size() > static_cast<size_t>(INT_MAX)) throw std::length_error("text too long to encode");
  std::unique_ptr<char, decltype(&curl_free)> lEncoded(
      curl_easy_escape(nullptr, aText.data(), static_cast<int>(aText.size())), &curl_free);
  if (!lEncoded) throw std::bad_alloc();
  return lEncoded.get();
}

std::string UrlEncodePath(std::string_view aPath) {
  std::string lResult;
  size_t lStart = 0;
  while (true) {
    size_t lSlash = aPath.find('/', lStart);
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
