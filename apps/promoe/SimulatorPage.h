#pragma once

#include <string_view>

namespace promoe {

// The files of the price simulator page (page/ in the sources), compiled into the program so that it
// ships as one file.
struct PageAsset {
  std::string_view fContentType;
  std::string_view fBody;
};

// The file served at aPath ("/", "/page.css", "/page.js"); null for any other path.
const PageAsset* FindPageAsset(std::string_view aPath);

}  // namespace promoe
