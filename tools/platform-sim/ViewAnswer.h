#pragma once

#include <nlohmann/json.hpp>
#include <string>

#include "QueryEvaluator.h"

namespace promoe::sim {

// The "data" of a view answer: {"view": {"name", "columns": [{"name", "vb_primitive", "vb_length"}]},
// "records": [{column: value}]}. A column's type follows its values: all Booleans "bool", all whole numbers
// within 32 bits "int", all numbers "decimal", objects or arrays "text" (written as JSON text), otherwise
// "string" with every value written as text and a length that holds the longest (at least 255). Nulls fit any
// type and stay null.
nlohmann::ordered_json ViewAnswer(const std::string& aViewName, const ViewRows& aRows);

}  // namespace promoe::sim
