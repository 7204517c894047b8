#pragma once

#include <string>
#include <vector>

namespace promoe {

// Commands that open the library with a Parameters file and send it one kind of request. Each prints
// every answer to stdout and every failure envelope to stderr, and returns the process exit code: 0 when
// every call succeeded, 1 when one failed, 2 on a usage error.

// promoe customer-promos --params PARAMS.xml [--workdir DIR] [--fresh] REQUEST.xml...
// A request file holds a GetCustomerPromoDocument, bare or already inside a wrapper element.
int RunCustomerPromosCommand(const std::vector<std::string>& aArguments);

// promoe customer-prices --params PARAMS.xml [--workdir DIR] [--fresh] REQUEST.xml...
// A request file holds a GetCustomerPricesDocument, bare or already inside a wrapper element.
int RunCustomerPricesCommand(const std::vector<std::string>& aArguments);

// promoe loaded-data --params PARAMS.xml [--workdir DIR] [--fresh]
// Prints the report of the catalogue that OPEN loaded.
int RunLoadedDataCommand(const std::vector<std::string>& aArguments);

}  // namespace promoe
