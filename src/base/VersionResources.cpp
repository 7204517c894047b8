/*
 * Builds the version table once, on the first call, and hands out that same table afterwards.
 */
#include "base/VersionResources.h"

namespace promoe {

const StringTable& VersionResources() {
#define PROMOE_HISTORY(aId, aText) {aId, aText},
  static const StringTable kTable = {
#include "base/VersionHistory.inc"
  };
#undef PROMOE_HISTORY
  return kTable;
}

}  // namespace promoe
