#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/address_v4.hpp>
#include <boost/asio/signal_set.hpp>
#include <cstdio>
#include <iostream>
#include <thread>
#include <vector>

#include "CatalogueCheck.h"
#include "Dataset.h"
#include "Listener.h"
#include "Options.h"
#include "PlatformSimulator.h"
#include "base/DateTime.h"

namespace {

// The dataset is served as it stands; what the library would read otherwise than written is told first.
// A dataset without a catalogue (no kPromoLink.json), as tests of other classes use, is served all the same.
void WarnOfCatalogueFindings(const std::string& aDirectory) {
  try {
    for (const promoe::check::Finding& lFinding :
         promoe::check::CheckCatalogue(aDirectory, promoe::FormatDateTime("yyyy-mm-dd", promoe::DateTime::Now())))
      std::cerr << "platform-sim: " << promoe::check::FormatFinding(lFinding) << "\n";
  } catch (const std::exception& e) {
    std::cerr << "platform-sim: catalogue not checked: " << e.what() << "\n";
  }
}

}  // namespace

int main(int argc, char** argv) {
  using namespace promoe::sim;
  namespace net = boost::asio;
  Options lOptions;
  try {
    lOptions = ParseOptions(argc, argv);
  } catch (const std::exception& e) {
    std::cerr << "platform-sim: " << e.what() << "\n" << kUsage;
    return 2;
  }
  if (lOptions.fHelp) {
    std::cout << kUsage;
    return 0;
  }
  try {
    WarnOfCatalogueFindings(lOptions.fDataDirectory);
    PlatformSimulator lSimulator(Dataset::Load(lOptions.fDataDirectory), lOptions.fDataDirectory, lOptions.fToken);
    for (const Fault& lFault : lOptions.fFaults) lSimulator.Faults().Set(lFault);

    // Two threads: a delayed or slow answer never holds up the other connections.
    constexpr int kThreads = 2;
    net::io_context lContext(kThreads);
    const auto lListener = std::make_shared<Listener>(
        lContext, net::ip::tcp::endpoint(net::ip::address_v4::loopback(), lOptions.fPort), lSimulator);
    lSimulator.SetPort(lListener->Port());
    lListener->Run();

    net::signal_set lSignals(lContext, SIGINT, SIGTERM);
    lSignals.async_wait([&](const boost::system::error_code&, int) { lContext.stop(); });

    // Tests and scripts wait for this one line to learn the port.
    std::cout << "listening on 127.0.0.1:" << lListener->Port() << std::endl;

    std::vector<std::thread> lThreads;
    for (int i = 1; i < kThreads; ++i) lThreads.emplace_back([&] { lContext.run(); });
    lContext.run();
    for (std::thread& lThread : lThreads) lThread.join();
  } catch (const std::exception& e) {
    std::cerr << "platform-sim: " << e.what() << "\n";
    return 1;
  }
  return 0;
}
