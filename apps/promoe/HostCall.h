#pragma once

#include <cstdint>
#include <string>

#include "ZRIN_PROMOE_10.h"

namespace promoe {

using ExportFunction = ZR_ServiceFn;

// What an export answered, converted to UTF-8; the system strings are already freed.
struct HostAnswer {
  int32_t fReturnCode = -1;
  std::string fResult;
  std::string fErrorText;
};

// Calls one export of the library the way a host does: UTF-16 in, two system strings out.
HostAnswer CallExport(ExportFunction aFunction, const std::string& aInput);

}  // namespace promoe
