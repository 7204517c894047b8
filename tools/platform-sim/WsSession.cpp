/*
 * Carries one WebSocket connection between a subscriber and the hub. Run accepts the upgrade,
 * registers with the hub and starts Read, which starts itself again after each frame until an
 * error ends it. Send and Drop post their work to the socket's executor, where the handlers also
 * run, so fOutbox needs no lock. Each handler holds a shared pointer to the session, so it must be
 * owned by a shared_ptr before Run is called.
 */
#include "WsSession.h"

#include <boost/asio/post.hpp>
#include <boost/beast/core/buffers_to_string.hpp>
#include <boost/beast/version.hpp>

namespace promoe::sim {

namespace beast = boost::beast;
namespace websocket = beast::websocket;
namespace net = boost::asio;

WsSession::WsSession(beast::tcp_stream&& aStream, PushHub& aHub, std::string aEnvironment)
    : fSocket(std::move(aStream)), fHub(aHub), fEnvironment(std::move(aEnvironment)) {}

WsSession::~WsSession() {
  // An id of 0 means that the handshake never succeeded and the hub has no entry. After a failed
  // read the same id is removed a second time here.
  if (fId != 0) fHub.Remove(fId);
}

void WsSession::Run(beast::http::request<beast::http::string_body> aUpgrade) {
  // The subscriber's heartbeat keeps the connection; the server never gives up an idle one by itself.
  beast::get_lowest_layer(fSocket).expires_never();
  // The suggested limits for the handshake and the closing stay in force; only the idle limit is
  // lifted.
  websocket::stream_base::timeout lTimeout = websocket::stream_base::timeout::suggested(beast::role_type::server);
  lTimeout.idle_timeout = websocket::stream_base::none();
  fSocket.set_option(lTimeout);
  fSocket.set_option(websocket::stream_base::decorator(
      [](websocket::response_type& aResponse) { aResponse.set(beast::http::field::server, "platform-sim"); }));
  // async_accept returns at once, so the handler shares ownership of the request to keep it alive
  // until the handshake is done.
  auto lUpgrade = std::make_shared<beast::http::request<beast::http::string_body>>(std::move(aUpgrade));
  fSocket.async_accept(*lUpgrade, [lSelf = shared_from_this(), lUpgrade](beast::error_code aError) {
    if (aError) return;
    lSelf->fSocket.text(true);
    lSelf->fId = lSelf->fHub.Add(lSelf, lSelf->fEnvironment);
    lSelf->Read();
  });
}

void WsSession::Read() {
  fSocket.async_read(fBuffer, [lSelf = shared_from_this()](beast::error_code aError, std::size_t) {
    if (aError) {
      lSelf->fHub.Remove(lSelf->fId);
      return;
    }
    const std::string lText = beast::buffers_to_string(lSelf->fBuffer.data());
    // Without this the next frame would be appended to the text already handed over.
    lSelf->fBuffer.consume(lSelf->fBuffer.size());
    lSelf->fHub.Received(lSelf->fId, lText);
    lSelf->Read();
  });
}

void WsSession::Send(std::string aText) {
  net::post(fSocket.get_executor(), [lSelf = shared_from_this(), lText = std::move(aText)]() mutable {
    lSelf->fOutbox.push_back(std::move(lText));
    // A size of 1 means that no write was under way. Otherwise the running write's handler picks
    // up the new text, as a stream allows only one async_write at a time.
    if (lSelf->fOutbox.size() == 1) lSelf->WriteNext();
  });
}

void WsSession::WriteNext() {
  fSocket.async_write(net::buffer(fOutbox.front()),
                      [lSelf = shared_from_this()](beast::error_code aError, std::size_t) {
                        // The failed text stays at the front, so the size never returns to 1 and
                        // later Sends start no write.
                        if (aError) return;
                        lSelf->fOutbox.pop_front();
                        if (!lSelf->fOutbox.empty()) lSelf->WriteNext();
                      });
}

void WsSession::Drop() {
  net::post(fSocket.get_executor(), [lSelf = shared_from_this()] {
    beast::error_code lIgnored;
    auto& lSocket = beast::get_lowest_layer(lSelf->fSocket).socket();
    lSocket.shutdown(net::ip::tcp::socket::shutdown_both, lIgnored);
    lSocket.close(lIgnored);
  });
}

}  // namespace promoe::sim
