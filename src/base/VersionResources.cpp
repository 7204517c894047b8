#include "base/VersionResources.h"

namespace promoe {

// Newest version last: its number and date are the ones the library reports.
const tZR_StringTable& VersionResources() {
  static const tZR_StringTable kTable = {
      {10000, "$APPDESCRIPTION=Promotion engine"},
      {10001, "$COPYRIGHT=Copyright (c) 2026 The promotion engine authors. All rights reserved."},
      {10010, "$VERSION=1.0.0"},
      {10011, "$RELEASEDATE=14/12/2026"},
      {10012, "$AUTHOR=Promotion engine team"},
      {10013, "$TEXT=First release of the promotion engine for the point-of-sale server."},
      {10014, "$TEXT=Promotion catalogue loaded from the data platform, with cache files for starts while it is down."},
      {10015,
       "$TEXT=Evaluation of sales transactions: discounts, loyalty points, coupons, messages and raffle tickets."},
      {10016, "$TEXT=Customer promotions and customer prices."},
      {10017, "$TEXT=Reload on platform notification without stopping transactions."},
  };
  return kTable;
}

}  // namespace promoe
