/*
 * Writes files of several kinds into a temporary directory and checks that ReadWholeFile gives
 * back their exact bytes, or the reason why there are none.
 */
#include "base/WholeFile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "TempDirectory.h"

namespace promoe {
namespace {

void WriteBytes(const std::string& aPath, const std::string& aBytes) {
  std::ofstream(aPath, std::ios::binary) << aBytes;
}

TEST(WholeFile, ReadsTheWholeFileOrSaysWhyNot) {
  const TempDirectory lDirectory;
  // 204807 bytes, not a round block size, with a zero byte inside: a read that stopped at a block
  // edge or at the zero would come out short.
  std::string lLarge(200 * 1024 + 7, 'x');
  lLarge[123456] = '\0';
  WriteBytes(lDirectory / "empty", "");
  WriteBytes(lDirectory / "small", "{\"a\":1}\r\n");
  WriteBytes(lDirectory / "large", lLarge);
  std::filesystem::create_directory(lDirectory / "folder");
  struct Case {
    std::string path;
    WholeFileRead result;
    std::string bytes;
  };
  const Case kCases[] = {
      {lDirectory / "empty", WholeFileRead::Read, ""},
      {lDirectory / "small", WholeFileRead::Read, "{\"a\":1}\r\n"},
      {lDirectory / "large", WholeFileRead::Read, lLarge},
      {lDirectory / "missing", WholeFileRead::NotFound, ""},
      {lDirectory / "missing/inside", WholeFileRead::NotFound, ""},
      {lDirectory / "folder", WholeFileRead::NotAFile, ""},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.path);
    // Filled beforehand to show that old contents are replaced, and cleared when the read fails.
    std::string lBytes = "left from before";
    EXPECT_EQ(ReadWholeFile(c.path, lBytes), c.result);
    EXPECT_TRUE(lBytes == c.bytes) << lBytes.size() << " bytes read";
  }
}

}  // namespace
}  // namespace promoe
