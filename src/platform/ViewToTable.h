#pragma once

#include <memory>
#include <nlohmann/json_fwd.hpp>

#include "platform/ViewTable.h"

namespace promoe {

// Turns the "data" object of a view answer into a table positioned on its first row: columns from
// "view"."columns" (else "columns"), rows from "records". Throws std::runtime_error for a column type
// the table cannot hold ("Unsupported type on field: " + name) or a value its column cannot read.
std::unique_ptr<ViewTable> ViewToTable(const nlohmann::json& aData);

}  // namespace promoe
