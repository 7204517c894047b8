// A GetCustomerPromoDocument element as GETCUSTOMERPROMO receives it: read, then written back.
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>

#include "document/CustomerPromosDocument.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* aData, size_t aSize) {
  using namespace promoe;
  try {
    const auto lDocument =
        LoadGetCustomerPromosDocument(std::string(reinterpret_cast<const char*>(aData), aSize), /*aLoadPE=*/false);
    SaveGetCustomerPromosDocument(*lDocument);
  } catch (const std::runtime_error&) {
  }
  return 0;
}
