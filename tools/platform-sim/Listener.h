#pragma once

#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <memory>

#include "PlatformSimulator.h"

namespace promoe::sim {

// Accepts connections on one loopback endpoint and gives each to an HttpSession on a strand of its own.
class Listener : public std::enable_shared_from_this<Listener> {
 public:
  // Binds and listens at once; port 0 lets the system choose. Throws boost::system::system_error.
  Listener(boost::asio::io_context& aContext, const boost::asio::ip::tcp::endpoint& aEndpoint,
           PlatformSimulator& aSimulator);
  Listener(const Listener&) = delete;
  Listener& operator=(const Listener&) = delete;

  unsigned short Port() const { return fAcceptor.local_endpoint().port(); }
  void Run();

 private:
  void Accept();

  boost::asio::io_context& fContext;
  boost::asio::ip::tcp::acceptor fAcceptor;
  PlatformSimulator& fSimulator;
};

}  // namespace promoe::sim
