#include "push/kWssSubscriberInfo.h"

#include <openssl/evp.h>

#include <algorithm>
#include <stdexcept>

#include "base/TextUtils.h"

namespace promoe {

namespace {

std::string Md5Hex(const std::string& aText) {
  unsigned char lDigest[EVP_MAX_MD_SIZE];
  unsigned int lLength = 0;
  if (EVP_Digest(aText.data(), aText.size(), lDigest, &lLength, EVP_md5(), nullptr) != 1) {
    throw std::runtime_error("MD5 digest failed");
  }
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string lText;
  lText.reserve(2 * lLength);
  for (unsigned int i = 0; i < lLength; ++i) {
    lText += kHex[lDigest[i] >> 4];
    lText += kHex[lDigest[i] & 0x0F];
  }
  return lText;
}

std::string AttributeDigest(const kWssServiceAttribute& aAttribute) {
  std::string lText = aAttribute.fName + "|";
  for (const std::string& lValue : aAttribute.fValues) lText += lValue + "\r\n";
  return Md5Hex(lText);
}

std::string ServiceDigest(const kWssService& aService) {
  std::string lText = aService.fId;
  for (const auto& [lName, lAttribute] : aService.fAttributes) lText += AttributeDigest(lAttribute);
  return Md5Hex(lText);
}

}  // namespace

void kWssSubscriberInfo::Add(const std::string& aServiceId, const std::string& aAttrName,
                             const std::string& aAttrValue) {
  kWssService& lService = fServices[aServiceId];
  lService.fId = aServiceId;
  if (aAttrName.empty() || aAttrValue.empty()) return;
  kWssServiceAttribute& lAttribute = lService.fAttributes[aAttrName];
  lAttribute.fName = aAttrName;
  const bool lHeld = std::any_of(lAttribute.fValues.begin(), lAttribute.fValues.end(),
                                 [&](const std::string& lValue) { return SameText(lValue, aAttrValue); });
  if (!lHeld) lAttribute.fValues.push_back(aAttrValue);
}

std::string kWssSubscriberInfo::Signature() const {
  std::string lText = fContainer;
  for (const auto& [lId, lService] : fServices) lText += ServiceDigest(lService);
  return Md5Hex(lText);
}

}  // namespace promoe
