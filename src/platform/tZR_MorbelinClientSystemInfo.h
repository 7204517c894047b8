#pragma once

#include <cstdint>
#include <string>

namespace promoe {

// The platform's answer to "GetSystemInfo"; the WebSocket addresses are what the reload manager needs.
struct tZR_MorbelinClientSystemInfo {
  bool fLogEnabled = false;
  bool fExceptionLogEnabled = false;
  int32_t fIncrementalSearchCount = 0;
  std::string fWebSocketURL;
  std::string fWebSocketSecureURL;
  std::string fEnvironmentType;
  std::string fDefaultLocale;
};

}  // namespace promoe
