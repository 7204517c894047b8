#include "base/Md5.h"

#include <windows.h>

#include <bcrypt.h>

#include <algorithm>
#include <stdexcept>

namespace promoe {

namespace {

void Check(NTSTATUS aStatus) {
  if (aStatus < 0) throw std::runtime_error("MD5 digest failed");
}

// BCrypt handles closed on every way out.
struct Algorithm {
  BCRYPT_ALG_HANDLE fHandle = nullptr;
  ~Algorithm() {
    if (fHandle) ::BCryptCloseAlgorithmProvider(fHandle, 0);
  }
};
struct Hash {
  BCRYPT_HASH_HANDLE fHandle = nullptr;
  ~Hash() {
    if (fHandle) ::BCryptDestroyHash(fHandle);
  }
};

}  // namespace

std::array<uint8_t, 16> Md5Digest(std::string_view aText) {
  // Digests are rare (one per subscription change): the provider is opened for each.
  Algorithm lAlgorithm;
  Check(::BCryptOpenAlgorithmProvider(&lAlgorithm.fHandle, BCRYPT_MD5_ALGORITHM, nullptr, 0));
  Hash lHash;
  Check(::BCryptCreateHash(lAlgorithm.fHandle, &lHash.fHandle, nullptr, 0, nullptr, 0, 0));
  // BCryptHashData takes at most 4 GiB at once.
  for (size_t lDone = 0; lDone < aText.size();) {
    const ULONG lChunk = static_cast<ULONG>(std::min<size_t>(aText.size() - lDone, 1u << 30));
    Check(
        ::BCryptHashData(lHash.fHandle, reinterpret_cast<PUCHAR>(const_cast<char*>(aText.data() + lDone)), lChunk, 0));
    lDone += lChunk;
  }
  std::array<uint8_t, 16> lDigest{};
  Check(::BCryptFinishHash(lHash.fHandle, lDigest.data(), static_cast<ULONG>(lDigest.size()), 0));
  return lDigest;
}

void PrepareMd5() {}

}  // namespace promoe
