#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

namespace promoe::check {

// A member of a JSON object by name, matched without regard to case as the platform matches it; null
// when aObject is no object or lacks it.
const nlohmann::json* Member(const nlohmann::json& aObject, std::string_view aName);

// A member as text: a string as it stands, a number or Boolean as its JSON text, anything else (absent,
// null, object, array) empty.
std::string TextMember(const nlohmann::json& aObject, std::string_view aName);

}  // namespace promoe::check
