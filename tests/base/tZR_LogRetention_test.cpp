#include "base/tZR_LogRetention.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "TempDirectory.h"
#include "base/LogFile.h"

namespace promoe {
namespace {

void WriteFile(const std::string& aPath, size_t aSize) {
  std::ofstream(aPath, std::ios::binary) << std::string(aSize, 'x');
}

// The process-wide bound for one test.
class BoundForTest {
 public:
  explicit BoundForTest(int64_t aBytes) { SetLogDirectoryMaxSize(aBytes); }
  ~BoundForTest() { SetLogDirectoryMaxSize(kDefaultLogDirectoryMaxSize); }
};

TEST(tZR_LogRetention, RotatedFilesGoEarliestStampFirstUntilTheLogFilesFit) {
  struct Case {
    int64_t fMaxSize;
    std::vector<std::string> fDeleted;
  };
  // Six log files of 100 bytes; the rotation stamp, not the name, says which is older.
  const std::vector<std::string> kLogFiles = {
      "app.log",                                    // a writer's current file
      "app_20261212100000000.log",                  // rotated at 10:00
      "app_20261212110000000.log",                  // rotated at 11:00
      "kIN_PROMOE_20261211_20261212090000000.log",  // a daily file rotated at 09:00
      "kIN_PROMOE_20261211.log",                    // the file of an earlier day
      "app_2026121212000000.log",                   // one digit short of a stamp
  };
  const Case kCases[] = {
      {600, {}},
      {599, {"kIN_PROMOE_20261211_20261212090000000.log"}},
      {350, {"kIN_PROMOE_20261211_20261212090000000.log", "app_20261212100000000.log", "app_20261212110000000.log"}},
      {0, {"kIN_PROMOE_20261211_20261212090000000.log", "app_20261212100000000.log", "app_20261212110000000.log"}},
  };
  for (const Case& lCase : kCases) {
    SCOPED_TRACE(lCase.fMaxSize);
    TempDirectory lDirectory;
    for (const std::string& lName : kLogFiles) WriteFile(lDirectory / lName, 100);
    WriteFile(lDirectory / "host-notes.txt", 5000);  // not a log file: neither counted nor deleted
    std::filesystem::create_directory(lDirectory / "PromoEngine");
    WriteFile(lDirectory / "PromoEngine/kIN_PROMOE_20261211_20261212080000000.log", 100);

    EXPECT_EQ(KeepLogDirectoryWithin(lDirectory.Path(), lCase.fMaxSize), lCase.fDeleted.size());
    std::vector<std::string> lExpected = {"PromoEngine", "host-notes.txt"};
    for (const std::string& lName : kLogFiles)
      if (std::find(lCase.fDeleted.begin(), lCase.fDeleted.end(), lName) == lCase.fDeleted.end())
        lExpected.push_back(lName);
    std::sort(lExpected.begin(), lExpected.end());
    EXPECT_EQ(FileNamesIn(lDirectory.Path()), lExpected);
    EXPECT_EQ(FileNamesIn(lDirectory / "PromoEngine").size(), 1u);
  }
}

// The platform clients' diagnostic tree: its files go, earliest stamp first, until the tree fits, then the
// day, month and year folders they emptied; what is not a diagnostic file of a dated folder stays.
TEST(tZR_LogRetention, DiagnosticFilesGoEarliestFirstWithTheFoldersTheyEmptied) {
  struct Case {
    int64_t fMaxSize;
    std::vector<std::string> fKept;
  };
  const std::vector<std::string> kFiles = {
      "2026/12/11/20261211235959000_GET data kPromoLink.log",
      "2026/12/12/20261212000000000_GET data kPromoLink.log",
      "2026/12/12/20261212000000500_answer.log",
      "2027/01/02/20270102080000000_GET data kStore.log",
  };
  const Case kCases[] = {
      {400, {kFiles[0], kFiles[1], kFiles[2], kFiles[3]}},
      {399, {kFiles[1], kFiles[2], kFiles[3]}},
      {150, {kFiles[3]}},
      {0, {}},
  };
  for (const Case& lCase : kCases) {
    SCOPED_TRACE(lCase.fMaxSize);
    TempDirectory lRoot;
    for (const std::string& lFile : kFiles) {
      std::filesystem::create_directories(std::filesystem::path(lRoot / lFile).parent_path());
      WriteFile(lRoot / lFile, 100);
    }
    // Not diagnostic files of a dated folder: never counted nor deleted.
    WriteFile(lRoot / "20261201000000000_loose.log", 5000);
    WriteFile(lRoot / "2026/12/12/notes.txt", 5000);

    const DiagnosticTreeSize lSize = KeepDiagnosticTreeWithin(lRoot.Path(), lCase.fMaxSize);
    EXPECT_EQ(lSize.fDeleted, kFiles.size() - lCase.fKept.size());
    EXPECT_EQ(lSize.fRemaining, 100u * lCase.fKept.size());
    for (const std::string& lFile : kFiles) {
      const bool lKept = std::find(lCase.fKept.begin(), lCase.fKept.end(), lFile) != lCase.fKept.end();
      EXPECT_EQ(std::filesystem::exists(lRoot / lFile), lKept) << lFile;
    }
    EXPECT_TRUE(std::filesystem::exists(lRoot / "20261201000000000_loose.log"));
    EXPECT_TRUE(std::filesystem::exists(lRoot / "2026/12/12/notes.txt"));
    EXPECT_EQ(std::filesystem::exists(lRoot / "2026/12/11"), lCase.fMaxSize >= 400);
    EXPECT_EQ(std::filesystem::exists(lRoot / "2027"), lCase.fMaxSize > 0);
  }
}

// Files added to a tree keep it within the process's bound: walked at its first file, then once the
// bytes added may have passed the bound.
TEST(tZR_LogRetention, DiagnosticFilesAddedKeepTheirTreeWithinTheBound) {
  const BoundForTest lBound(250);
  TempDirectory lRoot;
  std::filesystem::create_directories(std::filesystem::path(lRoot / "2026/12/12"));
  const auto lAdd = [&](const std::string& aStamp) {
    WriteFile(lRoot / ("2026/12/12/" + aStamp + "_answer.log"), 100);
    DiagnosticFileAdded(lRoot.Path(), 100);
  };
  const auto lExists = [&](const std::string& aStamp) {
    return std::filesystem::exists(lRoot / ("2026/12/12/" + aStamp + "_answer.log"));
  };
  WriteFile(lRoot / "2026/12/12/20261212080000000_answer.log", 100);
  lAdd("20261212090000000");
  EXPECT_TRUE(lExists("20261212080000000"));  // 200 bytes: within
  lAdd("20261212100000000");
  EXPECT_FALSE(lExists("20261212080000000"));  // 300: the earliest goes
  EXPECT_TRUE(lExists("20261212090000000"));
  lAdd("20261212110000000");
  EXPECT_FALSE(lExists("20261212090000000"));
  EXPECT_TRUE(lExists("20261212100000000"));
  EXPECT_TRUE(lExists("20261212110000000"));
}

// A writer that rotates at every 20th line keeps its directory within the bound: what stays is the
// latest lines, without a gap, and a rotated file an earlier run left goes before the first line.
TEST(tZR_LogRetention, WriterKeepsItsDirectoryWithinTheBoundAndTheLatestLines) {
  const BoundForTest lBound(8 * 1024);
  TempDirectory lDirectory;
  WriteFile(lDirectory / "app_20200101000000000.log", 8 * 1024);
  LogFile lFile("app.log");
  lFile.SetDirectory(lDirectory.Path());
  lFile.SetMaxLogFileSize(1);
  std::vector<std::string> lLines;
  for (int lLine = 1; lLine <= 600; ++lLine) lLines.push_back("line " + std::to_string(lLine) + std::string(64, '-'));
  for (size_t lFirst = 0; lFirst < lLines.size(); lFirst += 20) {
    lFile.WriteToFile(std::span(lLines).subspan(lFirst, 20));
    // Rotated names differ by the millisecond; a rotation within the same one is refused.
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }

  uintmax_t lRotatedSize = 0;
  std::vector<std::string> lRotatedNames;
  for (const std::string& lName : FileNamesIn(lDirectory.Path()))
    if (IsRotatedLogFileName(lName)) {
      lRotatedNames.push_back(lName);
      lRotatedSize += std::filesystem::file_size(lDirectory / lName);
    }
  EXPECT_LE(lRotatedSize, 8u * 1024);
  ASSERT_FALSE(lRotatedNames.empty());
  EXPECT_NE(lRotatedNames.front(), "app_20200101000000000.log");

  // The stamps sort as the rotations happened: the files read in that order, then the current one.
  std::vector<std::string> lKept;
  for (const std::string& lName : lRotatedNames)
    for (std::string& lLine : ReadLogLines(lDirectory / lName)) lKept.push_back(std::move(lLine));
  for (std::string& lLine : ReadLogLines(lFile.FileName())) lKept.push_back(std::move(lLine));
  ASSERT_LT(lKept.size(), lLines.size());
  EXPECT_TRUE(std::equal(lKept.begin(), lKept.end(), lLines.end() - static_cast<ptrdiff_t>(lKept.size())));
}

}  // namespace
}  // namespace promoe
