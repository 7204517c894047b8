// A PromoDocument element as APPLYPROMO receives it: read, then written back as the answer would be.
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>

#include "document/PromoDocumentReader.h"
#include "document/PromoDocumentWriter.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* aData, size_t aSize) {
  using namespace promoe;
  // Row split stays off: it turns a quantity n into n lines by design, so a huge quantity would only
  // measure memory. Pre-order on also runs the sort.
  DocumentOptions lOptions;
  lOptions.fEnableCartLinePreOrder = true;
  try {
    const auto lDocument =
        LoadDocument(std::string(reinterpret_cast<const char*>(aData), aSize), /*aLoadPE=*/false, lOptions);
    SaveDocument(*lDocument, lOptions);
  } catch (const std::runtime_error&) {
  }
  return 0;
}
