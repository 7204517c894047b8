#pragma once

#include <string>

namespace promoe {

// The LOADEDDATA answer for people: the document indented, one element a line, or (aSummary) what was
// loaded from where and when, and how many stores, links, campaigns and definitions it holds. An answer
// that is not XML is given back as it stands.
std::string FormatLoadedData(const std::string& aAnswer, bool aSummary);

}  // namespace promoe
