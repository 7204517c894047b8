#pragma once

#include <memory>
#include <string>
#include <vector>

namespace promoe {

class kIN_PROMOE;

// An engine of the command's own, not the library's: the exports answer documents, not the decisions
// behind them. It reads the cache files the library's OPEN has just written or started from, so it holds
// the same catalogue; its instance log lines follow the library's in LogFiles/PromoEngine. Throws, naming
// aCommand, when those files do not load.
std::unique_ptr<kIN_PROMOE> LoadExplainingEngine(const std::string& aParameters, const std::string& aCommand);

// promoe explain --params PARAMS.xml [--format text|json] [--workdir DIR] [--fresh] BASKET.xml...
// Opens the library as apply does, then evaluates each basket once more in an engine of its own, loaded
// from the cache files OPEN left, with a decision record on the document: for each promotion of the
// basket's store, whether it applied, was offered as a choice, or the first rule that stopped it and what
// was missing. Exit codes as for apply.
int RunExplainCommand(const std::vector<std::string>& aArguments);

}  // namespace promoe
