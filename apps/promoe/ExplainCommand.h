#pragma once

#include <string>
#include <vector>

namespace promoe {

// promoe explain --params PARAMS.xml [--format text|json] [--workdir DIR] [--fresh] BASKET.xml...
// Opens the library as apply does, then evaluates each basket once more in an engine of its own, loaded
// from the cache files OPEN left, with a decision record on the document: for each promotion of the
// basket's store, whether it applied, was offered as a choice, or the first rule that stopped it and what
// was missing. Exit codes as for apply.
int RunExplainCommand(const std::vector<std::string>& aArguments);

}  // namespace promoe
