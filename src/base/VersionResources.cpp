/*
 * Expands the included history list into a map built once, on first call.
 */
#include "base/VersionResources.h"

namespace promoe {

const tZR_StringTable& VersionResources() {
#define PROMOE_HISTORY(aId, aText) {aId, aText},
  static const tZR_StringTable kTable = {
#include "base/VersionHistory.inc"
  };
#undef PROMOE_HISTORY
  return kTable;
}

}  // namespace promoe
