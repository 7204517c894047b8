#include "base/LogFile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <regex>
#include <utility>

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

TEST(LogFile, FileAboveTheLimitIsRotatedAtTheFirstLine) {
  TempDirectory lDirectory;
  LogFile lFile("kIN_PROMOE_20261212.log");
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

TEST(LogFile, FileAtTheLimitIsKept) {
  TempDirectory lDirectory;
  LogFile lFile("app.log");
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
TEST(LogFile, SizeIsCheckedEveryTwentyLines) {
  TempDirectory lDirectory;
  LogFile lFile("app.log");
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

TEST(LogFile, RotationNeverReplacesAnEarlierRotatedFile) {
  TempDirectory lDirectory;
  LogFile lFile("app.log");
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
TEST(LogFile, FileClosedWhenIdleIsBegunAgainAfterItWasRemoved) {
  TempDirectory lDirectory;
  LogFile lFile("app.log");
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
TEST(LogFile, BatchesAreCountedByTheirLines) {
  TempDirectory lDirectory;
  LogFile lFile("app.log");
  lFile.SetDirectory(lDirectory.Path());
  lFile.SetMaxLogFileSize(1);
  std::vector<LogLineList> lBatches(2);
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

// Lines that leave their Currency values to the log thread, beside lines that do not: aExpected gets
// each line as it must read, aLines the lines as a batch holds them.
void AddLinesWithValues(LogLineList& aLines, std::vector<std::string>& aExpected, int aFrom, int aTo) {
  const Currency kValues[] = {Currency::FromUnits(0), Currency::FromUnits(-12345), Currency::FromUnits(99990000),
                              Currency::FromUnits(INT64_MIN), Currency::FromUnits(5)};
  for (int i = aFrom; i <= aTo; ++i) {
    std::string& lText = aLines.Text();
    const size_t lBegin = lText.size();
    std::string lExpected;
    std::vector<LogLineList::DeferredCurrency> lValues;
    const auto lValue = [&](Currency aValue) {
      lValues.push_back({static_cast<uint32_t>(lText.size() - lBegin), aValue});
      lExpected += aValue.ToString();
    };
    const auto lPlain = [&](const std::string& aText) {
      lText += aText;
      lExpected += aText;
    };
    switch (i % 4) {
      case 0:  // a value first, two side by side, one last
        lValue(kValues[i % 5]);
        lPlain(" line " + std::to_string(i) + " [");
        lValue(kValues[(i + 1) % 5]);
        lValue(kValues[(i + 2) % 5]);
        lPlain("] ");
        lValue(kValues[(i + 3) % 5]);
        break;
      case 1:
        lPlain("line " + std::to_string(i) + " without values");
        break;
      default:
        lPlain("line " + std::to_string(i) + " Amount [");
        lValue(kValues[i % 5]);
        lPlain("]");
    }
    if (lValues.empty())
      aLines.EndLine();
    else
      aLines.EndLineWithValues(lValues);
    aExpected.push_back(lExpected);
  }
}

TEST(LogLineList, ValuesAreWrittenOutWhereTheyStand) {
  LogLineList lLines;
  std::vector<std::string> lExpected;
  AddLinesWithValues(lLines, lExpected, 0, 9);
  ASSERT_EQ(lLines.Count(), 10u);
  for (const auto& [lFirst, lLast] : {std::pair<size_t, size_t>{0, 10}, {1, 2}, {2, 3}, {3, 9}, {4, 4}}) {
    SCOPED_TRACE(std::to_string(lFirst) + ".." + std::to_string(lLast));
    std::string lText;
    lLines.AppendText(lText, lFirst, lLast);
    std::string lWanted;
    for (size_t i = lFirst; i < lLast; ++i) lWanted += lExpected[i] + "\r\n";
    EXPECT_EQ(lText, lWanted);
    EXPECT_EQ(lLines.HasValues(lFirst, lLast), lFirst < lLast && !(lFirst == 1 && lLast == 2));
  }
}

// The file gets the lines as they read, through the size checks and a rotation, every line counted once.
TEST(LogFile, LinesWithValuesAreWrittenOut) {
  TempDirectory lDirectory;
  LogFile lFile("app.log");
  lFile.SetDirectory(lDirectory.Path());
  lFile.SetMaxLogFileSize(1);
  std::vector<LogLineList> lBatches(3);
  std::vector<std::string> lExpected;
  AddLinesWithValues(lBatches[0], lExpected, 1, 13);
  for (const std::string& lLine : Numbered(14, 30)) {
    lBatches[1].Add(lLine);
    lExpected.push_back(lLine);
  }
  AddLinesWithValues(lBatches[2], lExpected, 31, 45);
  lFile.WriteToFile(lBatches);
  EXPECT_EQ(lFile.Counter(), 45u);
  std::vector<std::string> lRotated = RotatedFiles(lDirectory.Path(), "app");
  ASSERT_FALSE(lRotated.empty());
  std::sort(lRotated.begin(), lRotated.end());
  std::vector<std::string> lWritten;
  for (const std::string& lName : lRotated)
    for (const std::string& lLine : ReadLogLines(lDirectory / lName)) lWritten.push_back(lLine);
  for (const std::string& lLine : ReadLogLines(lFile.FileName())) lWritten.push_back(lLine);
  EXPECT_EQ(lWritten, lExpected);
}

}  // namespace
}  // namespace promoe
