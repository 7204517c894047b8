#pragma once

#include <string>
#include <vector>

namespace promoe {

// promoe serve --params PARAMS.xml [--port N] [--workdir DIR] [--fresh]
// Opens the library as a host does and serves the price simulator page on 127.0.0.1:N (0, the default,
// takes a free port), printing "http://127.0.0.1:PORT/" to stdout once it answers. Runs until SIGINT or
// SIGTERM, then CLOSEs the library. Exit code 1 when OPEN or the server failed, 2 on a usage error.
int RunServeCommand(const std::vector<std::string>& aArguments);

}  // namespace promoe
