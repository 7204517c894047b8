/*
 * Lets a WinHTTP request pass the handshake with an unknown root and decides afterwards whether
 * that root is acceptable. AcceptUnknownRootFor has to run before the request is sent,
 * ChainsToCaFile after the response has been received. The CA file goes into a temporary in-memory
 * store that serves both to build the chain and to look up its root. A missing server certificate
 * or a chain that cannot be built yields false.
 */
#include "platform/windows/WinHttpCaFile.h"

#include <wincrypt.h>

#include <fstream>
#include <iterator>
#include <memory>

#include "base/Utf8Path.h"

namespace promoe {

namespace {

struct StoreCloser {
  void operator()(HCERTSTORE aStore) const { ::CertCloseStore(aStore, 0); }
};
struct CertificateFreer {
  void operator()(PCCERT_CONTEXT aCertificate) const { ::CertFreeCertificateContext(aCertificate); }
};
struct ChainFreer {
  void operator()(PCCERT_CHAIN_CONTEXT aChain) const { ::CertFreeCertificateChain(aChain); }
};

// The certificates of a PEM file in a store of their own; empty when the file cannot be read.
std::unique_ptr<void, StoreCloser> LoadPemFile(const std::string& aPath) {
  std::unique_ptr<void, StoreCloser> lStore(
      ::CertOpenStore(CERT_STORE_PROV_MEMORY, 0, 0, CERT_STORE_CREATE_NEW_FLAG, nullptr));
  std::ifstream lFile(Utf8Path(aPath), std::ios::binary);
  const std::string lText((std::istreambuf_iterator<char>(lFile)), std::istreambuf_iterator<char>());
  static constexpr std::string_view kEnd = "-----END CERTIFICATE-----";
  // Each search resumes just past the previous BEGIN marker, so a bundle of several certificates
  // is read in turn. A block without an END marker stops the loop; one that does not decode is
  // skipped.
  for (size_t lStart = lText.find("-----BEGIN CERTIFICATE-----"); lStart != std::string::npos && lStore;
       lStart = lText.find("-----BEGIN CERTIFICATE-----", lStart + 1)) {
    const size_t lEnd = lText.find(kEnd, lStart);
    if (lEnd == std::string::npos) break;
    const std::string lBlock = lText.substr(lStart, lEnd + kEnd.size() - lStart);
    DWORD lSize = 0;
    // Without a buffer this call only reports the decoded size; the second one fills lDer.
    if (!::CryptStringToBinaryA(lBlock.c_str(), static_cast<DWORD>(lBlock.size()), CRYPT_STRING_BASE64HEADER, nullptr,
                                &lSize, nullptr, nullptr))
      continue;
    std::string lDer(lSize, '\0');
    if (::CryptStringToBinaryA(lBlock.c_str(), static_cast<DWORD>(lBlock.size()), CRYPT_STRING_BASE64HEADER,
                               reinterpret_cast<BYTE*>(lDer.data()), &lSize, nullptr, nullptr))
      ::CertAddEncodedCertificateToStore(lStore.get(), X509_ASN_ENCODING, reinterpret_cast<const BYTE*>(lDer.data()),
                                         lSize, CERT_STORE_ADD_ALWAYS, nullptr);
  }
  return lStore;
}

}  // namespace

void AcceptUnknownRootFor(HINTERNET aRequest) {
  DWORD lFlags = SECURITY_FLAG_IGNORE_UNKNOWN_CA;
  ::WinHttpSetOption(aRequest, WINHTTP_OPTION_SECURITY_FLAGS, &lFlags, sizeof lFlags);
}

bool ChainsToCaFile(HINTERNET aRequest, const std::string& aCaFile) {
  PCCERT_CONTEXT lRaw = nullptr;
  DWORD lSize = sizeof lRaw;
  if (!::WinHttpQueryOption(aRequest, WINHTTP_OPTION_SERVER_CERT_CONTEXT, &lRaw, &lSize) || !lRaw) return false;
  const std::unique_ptr<const CERT_CONTEXT, CertificateFreer> lServer(lRaw);
  const auto lCaStore = LoadPemFile(aCaFile);
  if (!lCaStore) return false;

  CERT_CHAIN_PARA lParameters{};
  lParameters.cbSize = sizeof lParameters;
  PCCERT_CHAIN_CONTEXT lRawChain = nullptr;
  // The extra store only supplies certificates for building the chain and makes none of them
  // trusted, so a private root still shows up as an untrusted root below.
  if (!::CertGetCertificateChain(nullptr, lServer.get(), nullptr, lCaStore.get(), &lParameters, 0, nullptr, &lRawChain))
    return false;
  const std::unique_ptr<const CERT_CHAIN_CONTEXT, ChainFreer> lChain(lRawChain);
  // The status is a set of bits compared as a whole: 0x20, an untrusted root alone, goes on to the
  // lookup, while 0x21, with an invalid date added, is refused.
  const DWORD lErrors = lChain->TrustStatus.dwErrorStatus;
  if (lErrors == CERT_TRUST_NO_ERROR) return true;
  // Only an untrusted root is forgiven, and only when that root is one of the CA file's.
  if (lErrors != CERT_TRUST_IS_UNTRUSTED_ROOT || lChain->cChain == 0) return false;
  const CERT_SIMPLE_CHAIN* lSimple = lChain->rgpChain[0];
  if (lSimple->cElement == 0) return false;
  // Elements run from the server certificate up to the root, so in a chain of three the root is at
  // index 2.
  const PCCERT_CONTEXT lRoot = lSimple->rgpElement[lSimple->cElement - 1]->pCertContext;
  const std::unique_ptr<const CERT_CONTEXT, CertificateFreer> lFound(
      ::CertFindCertificateInStore(lCaStore.get(), X509_ASN_ENCODING, 0, CERT_FIND_EXISTING, lRoot, nullptr));
  return lFound != nullptr;
}

}  // namespace promoe
