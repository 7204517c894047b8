// The Parameters XML of OPEN.
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string_view>

#include "instance/OpenParameters.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* aData, size_t aSize) {
  using namespace promoe;
  try {
    ReadOpenParameters(std::string_view(reinterpret_cast<const char*>(aData), aSize));
  } catch (const std::runtime_error&) {     // not XML, no Parameters, a required key missing
  } catch (const std::invalid_argument&) {  // a count that is not an integer
  }
  return 0;
}
