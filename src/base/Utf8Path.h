#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace promoe {

// Paths are UTF-8 text inside the library. Going through char8_t keeps them UTF-8 on every system;
// a plain std::string would be read in the ANSI code page on Windows.
inline std::filesystem::path Utf8Path(std::string_view aText) {
  return std::filesystem::path(std::u8string(aText.begin(), aText.end()));
}

inline std::string PathToUtf8(const std::filesystem::path& aPath) {
  const std::u8string lText = aPath.u8string();
  return std::string(lText.begin(), lText.end());
}

}  // namespace promoe
