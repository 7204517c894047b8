#pragma once

#include <filesystem>

namespace promoe::test {

// The project's source tree, for the data files of the tests. Not derived from __FILE__: the compiler cache
// compiles with paths relative to the build directory, so __FILE__ does not name the file from where tests run.
std::filesystem::path SourceDirectory();

}  // namespace promoe::test
