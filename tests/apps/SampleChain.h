#pragma once

#include <filesystem>

namespace promoe::test {

// A copy in aDirectory of the sample chain whose campaigns the catalogue load keeps whatever today is: the
// load leaves out the campaigns whose last date range has ended, while the tests' baskets are dated in the
// campaigns' validity. Every range ends on 2099-12-31. Returns the dataset directory.
std::filesystem::path OpenEndedSampleChain(const std::filesystem::path& aDirectory);

}  // namespace promoe::test
