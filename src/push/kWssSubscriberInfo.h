#pragma once

#include <map>
#include <string>

#include "push/kWssService.h"

namespace promoe {

// What one subscription asks of the notification server: the platform environment (container) and
// the services, each with its attributes. A plain value; the client keeps its own copy of every
// subscription it holds.
class kWssSubscriberInfo {
 public:
  kWssSubscriberInfo() = default;
  explicit kWssSubscriberInfo(std::string aContainer) : fContainer(std::move(aContainer)) {}

  const std::string& Container() const { return fContainer; }
  void SetContainer(std::string aValue) { fContainer = std::move(aValue); }
  // By service id, in ordinal order.
  const std::map<std::string, kWssService>& Services() const { return fServices; }

  // Finds or creates the service aServiceId. Only when both aAttrName and aAttrValue are not empty,
  // finds or creates that attribute and appends the value, unless the attribute already holds it
  // without regard to case.
  void Add(const std::string& aServiceId, const std::string& aAttrName, const std::string& aAttrValue);

  // Identifies the subscription by its content, computed afresh on every call: the MD5 (upper-case
  // hexadecimal) of the container followed by the digests of its services; a service's digest is that
  // of its id followed by the digests of its attributes; an attribute's digest is that of its name,
  // "|", then each value followed by CR LF. Only equality matters; it never leaves the process.
  std::string Signature() const;

 private:
  std::string fContainer;
  std::map<std::string, kWssService> fServices;
};

}  // namespace promoe
