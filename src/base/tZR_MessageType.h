#pragma once

#include <cstdint>

namespace promoe {

// Entry type of a log line.
enum class tZR_MessageType : uint8_t {
  let_info = 0,   // written with " - " before the message
  let_error = 1,  // written with " - ERROR - " before the message
};

}  // namespace promoe
