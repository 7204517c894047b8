#pragma once

#include <string>

namespace promoe {

// A new random (version 4) GUID in registry form: braces, hyphens, upper-case hexadecimal,
// 38 characters ("{0F8FAD5B-D9CB-469F-A165-70867728950E}"). Unique, not unpredictable: never use
// one as a secret.
std::string NewGuidText();

}  // namespace promoe
