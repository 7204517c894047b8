/*
 * Looks up JSON members with a tolerant match on case and reads them as text without throwing on
 * unexpected types.
 */
#include "JsonMember.h"

#include "base/TextUtils.h"

namespace promoe::check {

const nlohmann::json* Member(const nlohmann::json& aObject, std::string_view aName) {
  if (!aObject.is_object()) return nullptr;
  // An exact match wins over one that differs in case. The pointer returned leads into aObject and
  // lives no longer than it.
  const auto lExact = aObject.find(std::string(aName));
  if (lExact != aObject.end()) return &*lExact;
  for (auto lMember = aObject.begin(); lMember != aObject.end(); ++lMember)
    if (SameText(lMember.key(), aName)) return &lMember.value();
  return nullptr;
}

std::string TextMember(const nlohmann::json& aObject, std::string_view aName) {
  const nlohmann::json* lValue = Member(aObject, aName);
  if (!lValue) return std::string();
  if (lValue->is_string()) return lValue->get<std::string>();
  if (lValue->is_number() || lValue->is_boolean()) return lValue->dump();
  return std::string();
}

}  // namespace promoe::check
