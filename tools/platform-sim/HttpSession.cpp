/*
 * Carries one connection through a chain of asynchronous steps: Read takes a request, OnRead sorts
 * out errors and WebSocket upgrades, Answer asks the simulator, Send writes, and OnWritten either
 * closes or goes back to Read. One request is in hand at a time, so the parser, the response and
 * the keep-alive flag can be plain members. Each pending handler holds a shared pointer to the
 * session; when a step starts no further operation, the session is destroyed.
 */
#include "HttpSession.h"

#include <boost/asio/dispatch.hpp>
#include <boost/beast/http/read.hpp>
#include <boost/beast/http/write.hpp>
#include <boost/beast/websocket/rfc6455.hpp>
#include <chrono>

#include "RequestTarget.h"
#include "WsSession.h"

namespace promoe::sim {

namespace beast = boost::beast;
namespace http = beast::http;
namespace net = boost::asio;

namespace {

// Idle keep-alive connections are dropped after this; the library opens a new one when it needs it.
constexpr std::chrono::seconds kIdleTimeout(120);
// Views and lifecycle records are small; this only stops a runaway client.
constexpr std::uint64_t kBodyLimit = 64 * 1024 * 1024;

}  // namespace

HttpSession::HttpSession(net::ip::tcp::socket&& aSocket, PlatformSimulator& aSimulator)
    : fStream(std::move(aSocket)), fDelay(fStream.get_executor()), fSimulator(aSimulator) {}

// The session must already be owned by a shared_ptr, or shared_from_this throws; the dispatch puts
// the first read on the stream's executor.
void HttpSession::Run() {
  net::dispatch(fStream.get_executor(), [lSelf = shared_from_this()] { lSelf->Read(); });
}

void HttpSession::Read() {
  // A Beast parser serves for one message only, so each request gets a new one; fBuffer is kept,
  // as it may already hold the start of the next request.
  fParser.emplace();
  fParser->body_limit(kBodyLimit);
  fStream.expires_after(kIdleTimeout);
  http::async_read(fStream, fBuffer, *fParser,
                   [lSelf = shared_from_this()](beast::error_code aError, std::size_t) { lSelf->OnRead(aError); });
}

void HttpSession::OnRead(beast::error_code aError) {
  if (aError == http::error::end_of_stream) return Close();
  if (aError) {
    // A request that cannot be parsed gets a 400 and the connection ends; a broken or idle connection just ends.
    if (aError.category() != http::make_error_code(http::error::bad_target).category()) return;
    // The flag may still be true from the previous request; false makes Send announce the close
    // and OnWritten carry it out.
    fKeepAlive = false;
    return Send(ErrorAnswer(400, "Bad request: " + aError.message(), 400));
  }
  if (boost::beast::websocket::is_upgrade(fParser->get())) {
    const RequestTarget lTarget = ParseRequestTarget(fParser->get().target());
    if (lTarget.fSegments.size() == 2 && lTarget.fSegments[1] == "ws") {
      // The notification service takes the connection over; this session ends here.
      std::make_shared<WsSession>(std::move(fStream), fSimulator.Push(), lTarget.fSegments[0])->Run(fParser->release());
      return;
    }
  }
  Answer(fParser->get());
}

void HttpSession::Answer(const Request& aRequest) {
  fKeepAlive = aRequest.keep_alive();
  const auto lAuthorization = aRequest.find(http::field::authorization);
  const SimRequest lRequest{std::string(aRequest.method_string()), std::string(aRequest.target()),
                            lAuthorization == aRequest.end() ? "" : std::string(lAuthorization->value()),
                            aRequest.body()};
  SimResponse lResponse;
  try {
    lResponse = fSimulator.Handle(lRequest);
  } catch (const std::exception& e) {
    lResponse = ErrorAnswer(500, std::string("Internal error: ") + e.what(), 500);
  }
  if (lResponse.fDelayMs <= 0) return Send(lResponse);
  fDelay.expires_after(std::chrono::milliseconds(lResponse.fDelayMs));
  // The handler takes its own copy of the answer, because the local one is gone when the timer
  // fires.
  fDelay.async_wait([lSelf = shared_from_this(), lResponse](beast::error_code) { lSelf->Send(lResponse); });
}

void HttpSession::Send(const SimResponse& aResponse) {
  if (aResponse.fDelivery == Delivery::kCloseWithoutAnswer) return Close();
  fResponse = {};
  fResponse.version(11);
  fResponse.result(static_cast<unsigned>(aResponse.fStatus));
  fResponse.set(http::field::server, "platform-sim");
  fResponse.set(http::field::content_type, "application/json; charset=utf-8");
  // Comes after version(), which decides how keep-alive is expressed in the header. A cut answer
  // must also end the connection, or the client would go on waiting for the missing bytes.
  fResponse.keep_alive(fKeepAlive && aResponse.fDelivery == Delivery::kNormal);
  if (aResponse.fDelivery == Delivery::kTruncate) {
    // The header announces the whole body; the connection closes after half of it.
    fResponse.content_length(aResponse.fBody.size());
    // prepare_payload is left out here because it would set the length to that of the half: a body
    // of 101 bytes is announced as 101 and 50 are sent.
    fResponse.body() = aResponse.fBody.substr(0, aResponse.fBody.size() / 2);
  } else {
    fResponse.body() = aResponse.fBody;
    fResponse.prepare_payload();
  }
  const bool lClose = !fResponse.keep_alive();
  http::async_write(fStream, fResponse, [lSelf = shared_from_this(), lClose](beast::error_code aError, std::size_t) {
    lSelf->OnWritten(lClose, aError);
  });
}

void HttpSession::OnWritten(bool aClose, beast::error_code aError) {
  if (aError) return;
  if (aClose) return Close();
  Read();
}

void HttpSession::Close() {
  beast::error_code lIgnored;
  fStream.socket().shutdown(net::ip::tcp::socket::shutdown_both, lIgnored);
  fStream.socket().close(lIgnored);
}

}  // namespace promoe::sim
