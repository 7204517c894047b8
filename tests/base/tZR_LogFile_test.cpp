#include "base/tZR_LogFile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>

#include "TempDirectory.h"

namespace promoe {
namespace {

std::vector<std::string> Numbered(int aFrom, int aTo) {
  std::vector<std::string> lLines;
  for (int i = aFrom; i <= aTo; ++i) lLines.push_back("line " + std::to_string(i) + " " + std::string(60, '-'));
  return lLines;
}

std::vector<std::string> RotatedFiles(const std::string& aDirectory, const std::string& aStem) {
  const std::regex kRotated(aStem + R"(_\d{17}\.log)");
  std::vector<std::string> lNames;
  for (const std::string& lName : FileNamesIn(aDirectory))
    if (std::regex_match(lName, kRotated)) lNames.push_back(lName);
  return lNames;
}

TEST(tZR_LogFile, FileAboveTheLimitIsRotatedAtTheFirstLine) {
  TempDirectory lDirectory;
  tZR_LogFile lFile("kIN_PROMOE_20261212.log");
  lFile.SetDirectory(lDirectory.Path());
  const uintmax_t lBigSize = 5000 * 1024 + 1;
  {
    std::ofstream lBig(lFile.FileName(), std::ios::binary);
    lBig << std::string(lBigSize, 'x');
  }
  ASSERT_EQ(lFile.GetLogFileSize(), static_cast<int64_t>(lBigSize));
  const std::vector<std::string> lLine = {"first"};
  lFile.WriteToFile(lLine);

  EXPECT_EQ(ReadLogLines(lFile.FileName()), lLine);
  const std::vector<std::string> lRotated = RotatedFiles(lDirectory.Path(), "kIN_PROMOE_20261212");
  ASSERT_EQ(lRotated.size(), 1u);
  EXPECT_EQ(std::filesystem::file_size(lDirectory / lRotated[0]), lBigSize);
}

TEST(tZR_LogFile, FileAtTheLimitIsKept) {
  TempDirectory lDirectory;
  tZR_LogFile lFile("app.log");
  lFile.SetDirectory(lDirectory.Path());
  lFile.SetMaxLogFileSize(1);
  {
    std::ofstream lFull(lFile.FileName(), std::ios::binary);
    lFull << std::string(1024, 'x');
  }
  lFile.WriteToFile(Numbered(1, 1));
  EXPECT_EQ(FileNamesIn(lDirectory.Path()), std::vector<std::string>{"app.log"});
}

// The size is looked at before the first line and after every 20th line written, so a file that
// grows past the limit is rotated at line 21, not earlier, and the lines stay in order.
TEST(tZR_LogFile, SizeIsCheckedEveryTwentyLines) {
  TempDirectory lDirectory;
  tZR_LogFile lFile("app.log");
  lFile.SetDirectory(lDirectory.Path());
  lFile.SetMaxLogFileSize(1);  // 1024 bytes: passed after 15 lines
  lFile.WriteToFile(Numbered(1, 15));
  lFile.WriteToFile(Numbered(16, 25));
  EXPECT_EQ(lFile.Counter(), 25u);

  const std::vector<std::string> lRotated = RotatedFiles(lDirectory.Path(), "app");
  ASSERT_EQ(lRotated.size(), 1u);
  EXPECT_EQ(ReadLogLines(lDirectory / lRotated[0]), Numbered(1, 20));
  EXPECT_EQ(ReadLogLines(lFile.FileName()), Numbered(21, 25));
}

TEST(tZR_LogFile, RotationNeverReplacesAnEarlierRotatedFile) {
  TempDirectory lDirectory;
  tZR_LogFile lFile("app.log");
  lFile.SetDirectory(lDirectory.Path());
  lFile.SetMaxLogFileSize(0);  // every check rotates a non-empty file
  // Rotations within one millisecond would choose the same name; the second rename is refused and
  // the file keeps growing instead of overwriting the first.
  for (int lRound = 0; lRound < 5; ++lRound) lFile.WriteToFile(Numbered(1, 20));
  size_t lLines = ReadLogLines(lFile.FileName()).size();
  for (const std::string& lName : RotatedFiles(lDirectory.Path(), "app"))
    lLines += ReadLogLines(lDirectory / lName).size();
  EXPECT_EQ(lLines, 100u);
}

// The file stays open while lines come and is closed when they stop: a file removed while the
// writer is idle is begun again by the next lines.
TEST(tZR_LogFile, FileClosedWhenIdleIsBegunAgainAfterItWasRemoved) {
  TempDirectory lDirectory;
  tZR_LogFile lFile("app.log");
  lFile.SetDirectory(lDirectory.Path());
  lFile.WriteToFile(Numbered(1, 3));
  lFile.CloseIdle();
  std::filesystem::remove(lFile.FileName());
  lFile.WriteToFile(Numbered(4, 5));
  EXPECT_EQ(ReadLogLines(lFile.FileName()), Numbered(4, 5));
  EXPECT_EQ(lFile.Counter(), 5u);
}

// Lines of several batches, and a line that holds CR LF itself, count as the lines they were written
// as: the size checks fall on the 20th line across batches.
TEST(tZR_LogFile, BatchesAreCountedByTheirLines) {
  TempDirectory lDirectory;
  tZR_LogFile lFile("app.log");
  lFile.SetDirectory(lDirectory.Path());
  lFile.SetMaxLogFileSize(1);
  std::vector<tZR_LogLines> lBatches(2);
  for (const std::string& lLine : Numbered(1, 14)) lBatches[0].Add(lLine);
  lBatches[0].Add("two\r\nrows");
  for (const std::string& lLine : Numbered(16, 25)) lBatches[1].Add(lLine);
  lFile.WriteToFile(lBatches);
  EXPECT_EQ(lFile.Counter(), 25u);
  const std::vector<std::string> lRotated = RotatedFiles(lDirectory.Path(), "app");
  ASSERT_EQ(lRotated.size(), 1u);
  EXPECT_EQ(ReadLogLines(lDirectory / lRotated[0]).size(), 21u);  // 20 lines, one of them two rows
  EXPECT_EQ(ReadLogLines(lFile.FileName()), Numbered(21, 25));
}

}  // namespace
}  // namespace promoe
