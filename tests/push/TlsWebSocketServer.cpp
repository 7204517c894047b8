/*
 * Runs a WebSocket server over TLS on a local port, with a certificate made afresh for each
 * instance and written to a file for clients to trust. The constructor sets up certificate, port
 * and first accept before it starts the thread that runs all handlers. Each connection passes
 * through TCP accept, TLS handshake and WebSocket handshake, is then counted, and has its messages
 * read and dropped until an error or close ends it.
 */
#include "TlsWebSocketServer.h"

#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/ssl/context.hpp>
#include <boost/asio/ssl/stream.hpp>
#include <boost/beast/core/flat_buffer.hpp>
#include <boost/beast/core/tcp_stream.hpp>
#include <boost/beast/ssl/ssl_stream.hpp>
#include <boost/beast/websocket/ssl.hpp>
#include <boost/beast/websocket/stream.hpp>
#include <fstream>
#include <stdexcept>
#include <string>

namespace promoe {

namespace net = boost::asio;
namespace ssl = boost::asio::ssl;
namespace beast = boost::beast;
namespace websocket = boost::beast::websocket;
using tcp = boost::asio::ip::tcp;

namespace {

struct KeyAndCertificate {
  std::string fKeyPem;
  std::string fCertificatePem;
};

// The pointer leads into the BIO's own memory, so the text is copied here and the BIO may be freed
// afterwards.
std::string PemText(BIO* aBio) {
  char* lData = nullptr;
  const long lLength = BIO_get_mem_data(aBio, &lData);
  return std::string(lData, static_cast<size_t>(lLength));
}

void AddExtension(X509* aCertificate, int aNid, const char* aValue) {
  X509V3_CTX lContext;
  X509V3_set_ctx_nodb(&lContext);
  // The certificate is passed as both issuer and subject, because it signs itself.
  X509V3_set_ctx(&lContext, aCertificate, aCertificate, nullptr, nullptr, 0);
  X509_EXTENSION* lExtension = X509V3_EXT_conf_nid(nullptr, &lContext, aNid, aValue);
  if (lExtension == nullptr) throw std::runtime_error("certificate extension");
  X509_add_ext(aCertificate, lExtension, -1);
  X509_EXTENSION_free(lExtension);
}

// A self-signed P-256 certificate for IP 127.0.0.1, valid for a day.
KeyAndCertificate MakeSelfSigned() {
  EVP_PKEY* lKey = EVP_PKEY_Q_keygen(nullptr, nullptr, "EC", "P-256");
  X509* lCertificate = X509_new();
  if (lKey == nullptr || lCertificate == nullptr) throw std::runtime_error("key generation");
  // The field counts from zero, so 2 means X.509 version 3, which extensions require.
  X509_set_version(lCertificate, 2);
  ASN1_INTEGER_set(X509_get_serialNumber(lCertificate), 1);
  // Starting a minute in the past tolerates small clock differences.
  X509_gmtime_adj(X509_getm_notBefore(lCertificate), -60);
  X509_gmtime_adj(X509_getm_notAfter(lCertificate), 86400);
  X509_set_pubkey(lCertificate, lKey);
  X509_NAME* lName = X509_get_subject_name(lCertificate);
  X509_NAME_add_entry_by_txt(lName, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("127.0.0.1"), -1, -1, 0);
  X509_set_issuer_name(lCertificate, lName);
  AddExtension(lCertificate, NID_basic_constraints, "critical,CA:TRUE");
  // Clients that connect by IP address match it against this entry. Both extensions must be added
  // before signing, as the signature covers them.
  AddExtension(lCertificate, NID_subject_alt_name, "IP:127.0.0.1");
  if (X509_sign(lCertificate, lKey, EVP_sha256()) == 0) throw std::runtime_error("certificate signature");

  KeyAndCertificate lResult;
  BIO* lKeyBio = BIO_new(BIO_s_mem());
  PEM_write_bio_PrivateKey(lKeyBio, lKey, nullptr, nullptr, 0, nullptr, nullptr);
  lResult.fKeyPem = PemText(lKeyBio);
  BIO_free(lKeyBio);
  BIO* lCertificateBio = BIO_new(BIO_s_mem());
  PEM_write_bio_X509(lCertificateBio, lCertificate);
  lResult.fCertificatePem = PemText(lCertificateBio);
  BIO_free(lCertificateBio);
  X509_free(lCertificate);
  EVP_PKEY_free(lKey);
  return lResult;
}

using Socket = websocket::stream<beast::ssl_stream<beast::tcp_stream>>;

}  // namespace

struct TlsWebSocketServer::State {
  ssl::context fTls{ssl::context::tls_server};  // outlives the streams freed with the io_context
  net::io_context fContext;
  tcp::acceptor fAcceptor{fContext};
  std::atomic<int>* fAccepted = nullptr;

  void Accept() {
    fAcceptor.async_accept([this](boost::system::error_code aError, tcp::socket aSocket) {
      if (aError) return;
      // The handlers hold this shared pointer, so a connection lives as long as an operation on it
      // is pending.
      auto lSocket = std::make_shared<Socket>(std::move(aSocket), fTls);
      lSocket->next_layer().async_handshake(ssl::stream_base::server, [this, lSocket](boost::system::error_code e) {
        if (e) return;
        lSocket->async_accept([this, lSocket](boost::system::error_code aAcceptError) {
          if (aAcceptError) return;
          // Counted after both handshakes, so a client that rejects the certificate does not add
          // to it. The counter is atomic because tests read it from another thread.
          ++*fAccepted;
          ReadUntilEnd(lSocket, std::make_shared<beast::flat_buffer>());
        });
      });
      // Waits for the next client at once, without waiting for this one's handshake.
      Accept();
    });
  }

  // A pending read is also what lets the stream answer pings and close frames.
  void ReadUntilEnd(const std::shared_ptr<Socket>& aSocket, const std::shared_ptr<beast::flat_buffer>& aBuffer) {
    aSocket->async_read(*aBuffer, [this, aSocket, aBuffer](boost::system::error_code aError, std::size_t) {
      if (aError) return;
      aBuffer->consume(aBuffer->size());
      ReadUntilEnd(aSocket, aBuffer);
    });
  }
};

TlsWebSocketServer::TlsWebSocketServer(const std::filesystem::path& aCertificateFile)
    : fState(std::make_unique<State>()) {
  const KeyAndCertificate lPems = MakeSelfSigned();
  std::ofstream(aCertificateFile) << lPems.fCertificatePem;
  fState->fTls.use_certificate_chain(net::buffer(lPems.fCertificatePem));
  fState->fTls.use_private_key(net::buffer(lPems.fKeyPem), ssl::context::pem);
  fState->fAccepted = &fAccepted;
  // Port 0 lets the system choose a free port, which is read back after binding.
  const tcp::endpoint lEndpoint(net::ip::make_address("127.0.0.1"), 0);
  fState->fAcceptor.open(lEndpoint.protocol());
  fState->fAcceptor.bind(lEndpoint);
  fState->fAcceptor.listen();
  fPort = fState->fAcceptor.local_endpoint().port();
  fState->Accept();
  // Started after Accept, since run returns at once when there is no work.
  fThread = std::thread([this] { fState->fContext.run(); });
}

TlsWebSocketServer::~TlsWebSocketServer() {
  // The pending accept would keep run going, so it is stopped before the join.
  fState->fContext.stop();
  fThread.join();
}

}  // namespace promoe
