/*
 * Turns each byte of the digest into two upper-case hexadecimal digits, high half first.
 */
#include "base/Md5.h"

namespace promoe {

std::string Md5Hex(std::string_view aText) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string lText;
  for (const uint8_t lByte : Md5Digest(aText)) {
    lText += kHex[lByte >> 4];
    lText += kHex[lByte & 0x0F];
  }
  return lText;
}

}  // namespace promoe
