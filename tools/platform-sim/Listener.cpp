/*
 * Opens the port in the constructor, so it can be asked for before Run, then accepts in a chain
 * where each handler starts the next accept. The handlers hold a shared pointer, so a shared_ptr
 * must own the listener before Run.
 */
#include "Listener.h"

#include <boost/asio/strand.hpp>

#include "HttpSession.h"

namespace promoe::sim {

namespace net = boost::asio;

Listener::Listener(net::io_context& aContext, const net::ip::tcp::endpoint& aEndpoint, PlatformSimulator& aSimulator)
    : fContext(aContext), fAcceptor(net::make_strand(aContext)), fSimulator(aSimulator) {
  fAcceptor.open(aEndpoint.protocol());
  fAcceptor.set_option(net::socket_base::reuse_address(true));
  fAcceptor.bind(aEndpoint);
  fAcceptor.listen(net::socket_base::max_listen_connections);
}

void Listener::Run() { Accept(); }

void Listener::Accept() {
  fAcceptor.async_accept(net::make_strand(fContext),
                         [lSelf = shared_from_this()](boost::system::error_code aError, net::ip::tcp::socket aSocket) {
                           if (!aError) std::make_shared<HttpSession>(std::move(aSocket), lSelf->fSimulator)->Run();
                           // A failed accept does not end the chain; a cancelled one does, as when
                           // the acceptor is closed.
                           if (aError != net::error::operation_aborted) lSelf->Accept();
                         });
}

}  // namespace promoe::sim
