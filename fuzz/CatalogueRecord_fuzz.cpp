// A record body of the platform (or its cache file), read as a campaign, a definition and translations.
#include <cstddef>
#include <cstdint>
#include <exception>
#include <string_view>

#include "catalogue/PromoRecordReader.h"
#include "catalogue/Translatable.h"
#include "catalogue/kPromoCampaign.h"
#include "catalogue/kPromoDefinition.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* aData, size_t aSize) {
  using namespace promoe;
  const std::string_view lText(reinterpret_cast<const char*>(aData), aSize);
  // A text that is not a record of the kind throws; the loader reports it and drops the record.
  try {
    ReadPromoCampaign(lText);
  } catch (const std::exception&) {
  }
  try {
    ReadPromoDefinition(lText, /*aLoadTestPromo=*/true, nullptr);
  } catch (const std::exception&) {
  }
  try {
    Translatable lTranslatable;
    ReadTranslations(lText, {"description", "receiptdescriptiontranslatable", "receiptdescription"}, lTranslatable);
  } catch (const std::exception&) {
  }
  return 0;
}
