// promoe: the command line over the library's exports.
#include <iostream>
#include <string>
#include <vector>

#include "ApplyCommand.h"
#include "HostCall.h"
#include "RequestCommands.h"

namespace {

constexpr const char* kUsage =
    "usage: promoe version\n"
    "       promoe apply --params PARAMS.xml [--summary] BASKET.xml [BASKET.xml ...]\n"
    "       promoe session --params PARAMS.xml [--summary] < BASKET-NAMES\n"
    "       promoe customer-promos --params PARAMS.xml REQUEST.xml [REQUEST.xml ...]\n"
    "       promoe customer-prices --params PARAMS.xml REQUEST.xml [REQUEST.xml ...]\n"
    "       promoe loaded-data --params PARAMS.xml\n";

int RunVersionCommand() {
  const promoe::tHostAnswer lAnswer = promoe::CallExport(VERSION, std::string());
  if (lAnswer.fReturnCode != 0) {
    std::cerr << lAnswer.fResult << "\n";
    return 1;
  }
  std::cout << lAnswer.fResult << "\n";
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> lArguments(argv + 1, argv + argc);
  if (lArguments.empty()) {
    std::cerr << kUsage;
    return 2;
  }
  const std::string& lCommand = lArguments.front();
  if (lCommand == "version") return RunVersionCommand();
  if (lCommand == "apply") return promoe::RunApplyCommand({lArguments.begin() + 1, lArguments.end()});
  if (lCommand == "session") return promoe::RunSessionCommand({lArguments.begin() + 1, lArguments.end()});
  if (lCommand == "customer-promos")
    return promoe::RunCustomerPromosCommand({lArguments.begin() + 1, lArguments.end()});
  if (lCommand == "customer-prices")
    return promoe::RunCustomerPricesCommand({lArguments.begin() + 1, lArguments.end()});
  if (lCommand == "loaded-data") return promoe::RunLoadedDataCommand({lArguments.begin() + 1, lArguments.end()});
  std::cerr << kUsage;
  return 2;
}
