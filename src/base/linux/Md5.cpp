/*
 * Computes MD5 with OpenSSL's one-shot call and throws if it fails or gives other than 16 bytes.
 */
#include "base/Md5.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>

#include <stdexcept>

namespace promoe {

std::array<uint8_t, 16> Md5Digest(std::string_view aText) {
  std::array<uint8_t, 16> lDigest{};
  unsigned int lLength = 0;
  if (EVP_Digest(aText.data(), aText.size(), lDigest.data(), &lLength, EVP_md5(), nullptr) != 1 ||
      lLength != lDigest.size())
    throw std::runtime_error("MD5 digest failed");
  return lDigest;
}

// Does OpenSSL's one-time digest set-up ahead of use; repeating it has no further effect.
void PrepareMd5() { OPENSSL_init_crypto(OPENSSL_INIT_ADD_ALL_DIGESTS, nullptr); }

}  // namespace promoe
