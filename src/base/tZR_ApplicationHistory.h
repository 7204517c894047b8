#pragma once

#include <string>
#include <vector>

#include "base/DateTime.h"

namespace promoe {

// One version in the history of the library.
struct tZR_ApplicationHistory {
  std::string fVersion;
  DateTime fReleaseDate;
  std::string fAuthor;
  std::vector<std::string> fText;  // lines describing the version, in order
};

}  // namespace promoe
