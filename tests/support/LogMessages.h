#pragma once

#include <string>
#include <vector>

namespace promoe::test {

// The messages of a log file in order, each without its time stamp (and writer GUID): the text after
// the first " - ", so an error reads "ERROR - " + message.
std::vector<std::string> ReadLogMessages(const std::string& aFileName);

}  // namespace promoe::test
