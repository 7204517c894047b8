/*
 * Collects the services and attributes of one subscription and condenses them into an MD5
 * signature that identifies it. Digests are built from the inside out: attribute, service, then
 * container with all services.
 */
#include "push/kWssSubscriberInfo.h"

#include <algorithm>
#include <stdexcept>

#include "base/Md5.h"
#include "base/TextUtils.h"

namespace promoe {

namespace {

std::string AttributeDigest(const kWssServiceAttribute& aAttribute) {
  std::string lText = aAttribute.fName + "|";
  // Values count in the order added: S1 then S2 digests "Store|S1\r\nS2\r\n", and the reverse
  // order gives another signature.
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
  // The service is already recorded, so an empty name or value still subscribes it, without
  // attributes.
  if (aAttrName.empty() || aAttrValue.empty()) return;
  kWssServiceAttribute& lAttribute = lService.fAttributes[aAttrName];
  lAttribute.fName = aAttrName;
  // Adding "s1" after "S1" keeps only "S1".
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
