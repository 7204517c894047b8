#pragma once

#include <string>
#include <vector>

namespace promoe {

// promoe apply --params PARAMS.xml [--summary] [--out DIR] [--workdir DIR] [--fresh] BASKET.xml...
// Opens the library once with the Parameters file, then evaluates each basket. Prints each answer (or its
// summary) to stdout and each failure to stderr. Several answers in XML form make one document, <Answers>
// with one <Answer Basket="..."> per basket; with --out each answer goes to a file of its own in DIR
// (BASKET.answer.xml, or BASKET.summary.txt) whose path is printed. A basket of a store the Parameters do
// not serve is evaluated and reported on stderr. Returns the process exit code: 0 when every call
// succeeded, 1 when one failed or a basket's store is not served, 2 on a usage error.
int RunApplyCommand(const std::vector<std::string>& aArguments);

// promoe session --params PARAMS.xml [--summary] [--workdir DIR] [--fresh]
// Opens the library, then evaluates the basket each line of stdin names, until end of input, with
// the library kept loaded in between as a point-of-sale server keeps it: reloads the platform
// pushes meanwhile reach the next basket. Each answer is followed by an empty line and flushed, so
// a script driving the session knows when it is complete. Exit codes as for apply.
int RunSessionCommand(const std::vector<std::string>& aArguments);

}  // namespace promoe
