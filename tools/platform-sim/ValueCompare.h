#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "QueryAst.h"

namespace promoe::sim {

// How the evaluator compares what a reference gives with what a query writes, as the platform's database would:
// - a literal of the ISO date form against a text that reads as a date: as moments;
// - a number against a literal that reads as a number (quoted or not), or a text against a bare number: as numbers;
// - otherwise as texts without regard to case (a Boolean reads "true" or "false").
// Null, objects and arrays compare with nothing: none.
std::optional<int> CompareWithLiteral(const nlohmann::json& aValue, const Literal& aLiteral);

// Order of two values for order(...): null first, then Booleans, numbers, and texts (as moments when both read as
// dates, else without regard to case); objects and arrays last.
int CompareForOrder(const nlohmann::json& aLeft, const nlohmann::json& aRight);

// The key of a value in the value set of a sub-view; two values with the same key are equal. None for null.
std::optional<std::string> MembershipKey(const nlohmann::json& aValue);

// nu(''): null, missing or the empty text.
bool IsEmptyValue(const nlohmann::json& aValue);

// The value as text: a string as it stands, a number or Boolean in its JSON spelling, null as "".
std::string ValueText(const nlohmann::json& aValue);

}  // namespace promoe::sim
