#pragma once

#include <string>
#include <string_view>

namespace promoe {

// Paths as UTF-8 text, written with the system's own separator: the log lines and the envelopes show
// "LogFiles\PromoEngine" on Windows and "LogFiles/PromoEngine" elsewhere.
#ifdef _WIN32
inline constexpr char kPathSeparator = '\\';
#else
inline constexpr char kPathSeparator = '/';
#endif

// "/" everywhere, and "\" on Windows, where both separate.
constexpr bool IsPathSeparator(char aChar) { return aChar == '/' || aChar == kPathSeparator; }

// Whether aPath starts at a root: a separator (a Windows path on the current drive, or a UNC name),
// or on Windows a drive letter and a colon.
bool IsAbsolutePath(std::string_view aPath);

// aDirectory and aName with one separator between them; an empty aDirectory gives aName alone. Only
// the separators at the join are touched: a leading separator of aName is not taken as a root.
std::string JoinPath(std::string_view aDirectory, std::string_view aName);

}  // namespace promoe
