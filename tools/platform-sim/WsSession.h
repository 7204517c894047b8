#pragma once

#include <boost/beast/core/flat_buffer.hpp>
#include <boost/beast/core/tcp_stream.hpp>
#include <boost/beast/http/message.hpp>
#include <boost/beast/http/string_body.hpp>
#include <boost/beast/websocket/stream.hpp>
#include <deque>
#include <memory>
#include <string>

#include "PushConnection.h"
#include "PushHub.h"

namespace promoe::sim {

// One WebSocket connection of the notification service, taken over from the HTTP session that read its upgrade
// request. Hands every text frame to the hub and writes what the hub sends, in order. Lives as long as its
// pending operations hold it; runs on the strand of the connection it came from.
class WsSession : public PushConnection, public std::enable_shared_from_this<WsSession> {
 public:
  WsSession(boost::beast::tcp_stream&& aStream, PushHub& aHub, std::string aEnvironment);
  ~WsSession() override;
  WsSession(const WsSession&) = delete;
  WsSession& operator=(const WsSession&) = delete;

  // Answers the upgrade request, then reads frames until the connection ends.
  void Run(boost::beast::http::request<boost::beast::http::string_body> aUpgrade);

  void Send(std::string aText) override;
  void Drop() override;

 private:
  void Read();
  void WriteNext();

  boost::beast::websocket::stream<boost::beast::tcp_stream> fSocket;
  boost::beast::flat_buffer fBuffer;
  std::deque<std::string> fOutbox;  // front is being written
  PushHub& fHub;
  const std::string fEnvironment;
  uint64_t fId = 0;  // 0 until accepted
};

}  // namespace promoe::sim
