#pragma once

#include <cstdint>
#include <string>

#include "ZRIN_PROMOE_10.h"

namespace promoe {

using tExportFunction = ZR_ServiceFn;

// What an export answered, converted to UTF-8; the system strings are already freed.
struct tHostAnswer {
  int32_t fReturnCode = -1;
  std::string fResult;
  std::string fErrorText;
};

// Calls one export of the library the way a host does: UTF-16 in, two system strings out.
tHostAnswer CallExport(tExportFunction aFunction, const std::string& aInput);

}  // namespace promoe
