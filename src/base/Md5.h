#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace promoe {

// The MD5 digest of aText, from the system's cryptography: OpenSSL on Linux, BCrypt on Windows.
std::array<uint8_t, 16> Md5Digest(std::string_view aText);
// The same as 32 upper-case hexadecimal digits.
std::string Md5Hex(std::string_view aText);
// Readies the digest now. Objects made after this call may still compute digests while the process
// exits: OpenSSL frees its providers in an exit handler that it registers when it starts.
void PrepareMd5();

}  // namespace promoe
