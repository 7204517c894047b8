#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace promoe {

// The comma-separated line of the cluster cache files.
//
// Writing: items joined by ","; an item that holds a space, a comma, a double quote or a control
// character (any byte up to the space) is put in double quotes with its inner quotes doubled. A list
// of one empty item is written "\"\"" so that it reads back as one item rather than none.
std::string JoinDelimited(const std::vector<std::string>& aItems);

// Reading: splits at commas and at unquoted spaces and control characters; a run of them around a
// comma counts as one separator, and a comma at the very end adds an empty item. A quoted item ends
// at its single closing quote, with doubled quotes read as one. An empty or blank line has no items.
std::vector<std::string> SplitDelimited(std::string_view aLine);

}  // namespace promoe
