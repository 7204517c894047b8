/*
 * Accepts loopback connections and runs each as a chain of asynchronous steps on one io_context:
 * read a request, check it, call the handler, write the answer, then read again or close. The
 * constructor already binds and listens, but connections are served only while RunUntilSignalled
 * runs the context. Connections share the server's handler by reference and keep themselves alive
 * through the shared pointer captured by their pending operation.
 */
#include "http/LoopbackHttpServer.h"

#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/signal_set.hpp>
#include <boost/beast/core/flat_buffer.hpp>
#include <boost/beast/core/tcp_stream.hpp>
#include <boost/beast/http/parser.hpp>
#include <boost/beast/http/read.hpp>
#include <boost/beast/http/string_body.hpp>
#include <boost/beast/http/write.hpp>
#include <chrono>
#include <nlohmann/json.hpp>
#include <optional>
#include <stdexcept>
#include <string_view>

namespace promoe {

namespace beast = boost::beast;
namespace http = beast::http;
namespace net = boost::asio;

namespace {

// The replace error handler matters because the message may carry exception text: with the default
// one, dump would throw on bytes that are not valid UTF-8.
LoopbackResponse Refusal(int aStatus, const std::string& aMessage) {
  return {aStatus, "application/json; charset=utf-8",
          nlohmann::json{{"error", aMessage}}.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace)};
}

// A browser keeps idle connections open; they are dropped after this and it opens new ones.
constexpr std::chrono::seconds kIdleTimeout(60);

// One connection: reads requests one after another (keep-alive) and answers each through the handler.
// Lives as long as its pending operation holds it.
class HttpConnection : public std::enable_shared_from_this<HttpConnection> {
 public:
  HttpConnection(net::ip::tcp::socket&& aSocket, std::size_t aBodyLimit, const HttpHandler& aHandler)
      : fStream(std::move(aSocket)), fBodyLimit(aBodyLimit), fHandler(aHandler) {}

  void Read() {
    // A Beast parser takes a single message, so each request gets a new one. fBuffer is kept, as
    // it may already hold the first bytes of the next request.
    fParser.emplace();
    fParser->body_limit(fBodyLimit);
    // The deadline is set once per round and also covers writing the answer, since Send does not
    // renew it.
    fStream.expires_after(kIdleTimeout);
    http::async_read(fStream, fBuffer, *fParser,
                     [lSelf = shared_from_this()](beast::error_code aError, std::size_t) { lSelf->OnRead(aError); });
  }

 private:
  void OnRead(beast::error_code aError) {
    // This test comes before the general one because body_limit belongs to the same error category
    // and would otherwise be answered with 400.
    if (aError == http::error::body_limit)
      return Send(Refusal(413, "the request body is larger than " + std::to_string(fBodyLimit) + " bytes"),
                  /*aKeepAlive=*/false);
    // A request that cannot be parsed gets a 400; a connection that ended or broke just ends.
    if (aError && aError != http::error::end_of_stream &&
        aError.category() == http::make_error_code(http::error::bad_target).category())
      return Send(Refusal(400, "bad request: " + aError.message()), /*aKeepAlive=*/false);
    // What is left here is a peer that closed between requests, a timeout or a socket error, none
    // of which gets an answer.
    if (aError) return Close();
    const auto& lRequest = fParser->get();
    if (!IsLoopbackHost(lRequest[http::field::host]))
      return Send(Refusal(421, "this server answers only http://127.0.0.1:" + std::to_string(Port()) + "/"),
                  /*aKeepAlive=*/false);
    LoopbackResponse lResponse;
    // A handler failure costs only this request: the 500 goes out through the same Send, and the
    // connection stays open if the client asked for that.
    try {
      lResponse = fHandler({std::string(lRequest.method_string()), std::string(lRequest.target()),
                            std::string(lRequest[http::field::content_type]), lRequest.body()});
    } catch (const std::exception& e) {
      lResponse = Refusal(500, std::string("internal error: ") + e.what());
    }
    Send(lResponse, lRequest.keep_alive());
  }

  // The error_code overload does not throw; if the socket has no local endpoint any more, the port
  // comes out as 0.
  unsigned short Port() const {
    beast::error_code lError;
    return beast::get_lowest_layer(fStream).socket().local_endpoint(lError).port();
  }

  // The port is part of the comparison: on port 8080, "localhost:8080" passes, while
  // "localhost:9090" and a missing Host, which reads as empty text, do not.
  bool IsLoopbackHost(std::string_view aHost) const {
    const std::string lPort = ":" + std::to_string(Port());
    return aHost == "127.0.0.1" + lPort || aHost == "localhost" + lPort;
  }

  void Send(const LoopbackResponse& aResponse, bool aKeepAlive) {
    // Starts from an empty message so that no header of the previous answer on this connection
    // carries over.
    fResponse = {};
    fResponse.version(11);
    fResponse.result(static_cast<unsigned>(aResponse.fStatus));
    fResponse.set(http::field::content_type, aResponse.fContentType);
    fResponse.set(http::field::cache_control, "no-store");
    fResponse.keep_alive(aKeepAlive);
    fResponse.body() = aResponse.fBody;
    // Has to follow the body assignment, because it derives Content-Length from the body's size.
    fResponse.prepare_payload();
    http::async_write(fStream, fResponse,
                      [lSelf = shared_from_this(), aKeepAlive](beast::error_code aError, std::size_t) {
                        // Returning without a new operation drops the last reference to the
                        // connection, which destroys it and closes its socket.
                        if (aError) return;
                        if (aKeepAlive) return lSelf->Read();
                        lSelf->Close();
                      });
  }

  // Errors are ignored because the peer may already have closed its side.
  void Close() {
    beast::error_code lIgnored;
    fStream.socket().shutdown(net::ip::tcp::socket::shutdown_both, lIgnored);
    fStream.socket().close(lIgnored);
  }

  beast::tcp_stream fStream;
  beast::flat_buffer fBuffer;
  std::optional<http::request_parser<http::string_body>> fParser;
  http::response<http::string_body> fResponse;  // kept until written
  std::size_t fBodyLimit;
  const HttpHandler& fHandler;  // the server's, which outlives its connections' handlers
};

}  // namespace

// fContext is declared before fAcceptor because the acceptor is built on it and must be destroyed
// first. The connections' handler reference points at fHandler, so this object must not move while
// they exist.
struct LoopbackHttpServer::LoopbackServerState {
  LoopbackServerState(unsigned short aPort, std::size_t aBodyLimit, HttpHandler aHandler)
      : fAcceptor(fContext), fBodyLimit(aBodyLimit), fHandler(std::move(aHandler)) {
    const net::ip::tcp::endpoint lEndpoint(net::ip::address_v4::loopback(), aPort);
    try {
      fAcceptor.open(lEndpoint.protocol());
      // Lets a restarted server bind its port while connections of the previous run still linger
      // in TIME_WAIT.
      fAcceptor.set_option(net::socket_base::reuse_address(true));
      fAcceptor.bind(lEndpoint);
      fAcceptor.listen(net::socket_base::max_listen_connections);
    } catch (const boost::system::system_error& e) {
      throw std::runtime_error("cannot listen on 127.0.0.1:" + std::to_string(aPort) + ": " + e.code().message());
    }
  }

  // Keeps one accept pending and starts the next from its completion, so a failed accept does not
  // end the service; only a cancelled one breaks the chain.
  void Accept() {
    fAcceptor.async_accept([this](boost::system::error_code aError, net::ip::tcp::socket aSocket) {
      if (!aError) std::make_shared<HttpConnection>(std::move(aSocket), fBodyLimit, fHandler)->Read();
      if (aError != net::error::operation_aborted) Accept();
    });
  }

  net::io_context fContext{1};
  net::ip::tcp::acceptor fAcceptor;
  std::size_t fBodyLimit;
  HttpHandler fHandler;
};

LoopbackHttpServer::LoopbackHttpServer(unsigned short aPort, std::size_t aBodyLimit, HttpHandler aHandler)
    : fServer(std::make_unique<LoopbackServerState>(aPort, aBodyLimit, std::move(aHandler))) {}

LoopbackHttpServer::~LoopbackHttpServer() = default;

// Asks the socket rather than keeping the constructor's argument, so that after a request for port
// 0 the port the system chose is returned.
unsigned short LoopbackHttpServer::Port() const { return fServer->fAcceptor.local_endpoint().port(); }

void LoopbackHttpServer::RunUntilSignalled() {
  net::signal_set lSignals(fServer->fContext, SIGINT, SIGTERM);
  // stop makes run return without waiting for open connections, so an answer still being written
  // may be cut off.
  lSignals.async_wait([this](boost::system::error_code, int) { fServer->fContext.stop(); });
  fServer->Accept();
  fServer->fContext.run();
}

}  // namespace promoe
