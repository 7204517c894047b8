// Answers of the command endpoint that transactions read: the usage limit of a platform rule and the
// raffle tickets of a contest.
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

#include "FuzzLoader.h"
#include "catalogue/kPromoDefinition.h"
#include "catalogue/tZR_BasketPromo.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* aData, size_t aSize) {
  using namespace promoe;
  FuzzLoader lFuzz(std::string_view(reinterpret_cast<const char*>(aData), aSize));
  kPromoLoader& lLoader = lFuzz.Loader();
  kPromoDefinition lDefinition;
  lDefinition.fCode = "D1";
  std::string lError;
  // A status-200 answer that is no JSON object with "success" throws; the transaction that asked fails
  // with it. A limit that cannot be read is a failed call.
  try {
    lLoader.GetPromoDefinitionUsageByRule(lDefinition, "RULE", "S1", "LC1", DateTime::Today(), "C1", "", "", {}, {},
                                          lError);
  } catch (const std::runtime_error&) {
  }
  try {
    lLoader.GetRaffleTickets("DOC1", "D1", "CMP1", "CONTEST", 3, /*aAtLeastOneTicketAvailable=*/true, lError);
  } catch (const std::runtime_error&) {
  }
  return 0;
}
