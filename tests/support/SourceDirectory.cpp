/*
 * Gives the source tree from PROMOE_SOURCE_DIRECTORY, a macro fixed at compile time.
 */
#include "support/SourceDirectory.h"

namespace promoe::test {

std::filesystem::path SourceDirectory() { return PROMOE_SOURCE_DIRECTORY; }

}  // namespace promoe::test
