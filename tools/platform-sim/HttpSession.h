#pragma once

#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/beast/core/flat_buffer.hpp>
#include <boost/beast/core/tcp_stream.hpp>
#include <boost/beast/http/parser.hpp>
#include <boost/beast/http/string_body.hpp>
#include <memory>
#include <optional>

#include "PlatformSimulator.h"

namespace promoe::sim {

// One HTTP connection: reads requests one after another (keep-alive), lets the simulator answer each, and
// delivers the answer as the simulator's fault asks (delayed, cut short, or not at all). Lives as long as its
// pending operation holds it; runs on its own strand of the listener's io_context.
class HttpSession : public std::enable_shared_from_this<HttpSession> {
 public:
  HttpSession(boost::asio::ip::tcp::socket&& aSocket, PlatformSimulator& aSimulator);
  HttpSession(const HttpSession&) = delete;
  HttpSession& operator=(const HttpSession&) = delete;

  void Run();

 private:
  using Request = boost::beast::http::request<boost::beast::http::string_body>;

  void Read();
  void OnRead(boost::beast::error_code aError);
  void Answer(const Request& aRequest);
  void Send(const SimResponse& aResponse);
  void OnWritten(bool aClose, boost::beast::error_code aError);
  void Close();

  boost::beast::tcp_stream fStream;
  boost::beast::flat_buffer fBuffer;
  std::optional<boost::beast::http::request_parser<boost::beast::http::string_body>> fParser;
  boost::asio::steady_timer fDelay;
  boost::beast::http::response<boost::beast::http::string_body> fResponse;  // kept until written
  bool fKeepAlive = false;
  PlatformSimulator& fSimulator;
};

}  // namespace promoe::sim
