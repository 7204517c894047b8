// Answers of the other views a load reads: the link records, then the price group and the language of
// a served store.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "FuzzLoader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* aData, size_t aSize) {
  using namespace promoe;
  FuzzLoader lFuzz(std::string_view(reinterpret_cast<const char*>(aData), aSize));
  kPromoLoader& lLoader = lFuzz.Loader();
  // Platform answers that cannot be read are failures of the load, logged, never thrown.
  bool lMorbelinDown = false;
  lLoader.LoadLinks(lMorbelinDown);
  lLoader.GetStoreOfficialPriceGroup("S001");
  lLoader.GetStoreLanguage("S001");
  return 0;
}
