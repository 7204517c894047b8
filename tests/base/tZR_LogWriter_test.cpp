#include "base/tZR_LogWriter.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <regex>
#include <stdexcept>
#include <thread>

#include "LogThreadGate.h"
#include "TempDirectory.h"
#include "base/DateTime.h"

namespace promoe {
namespace {

// Date, time and milliseconds, with a colon before the milliseconds as well: "2024-01-31
// 23:59:59:123" matches.
const std::string kStamp = R"(\d{4}-\d{2}-\d{2} \d{2}:\d{2}:\d{2}:\d{3})";

TEST(tZR_LogWriter, LineForms) {
  struct Case {
    const char* name;
    bool showGuid;
    tZR_MessageType type;
    std::string pattern;  // after the stamp; GUID stands for the writer's GUID
  };
  const Case kCases[] = {
      {"info", false, tZR_MessageType::let_info, " - message"},
      {"error", false, tZR_MessageType::let_error, " - ERROR - message"},
      {"info with GUID", true, tZR_MessageType::let_info, " - GUID - message"},
      {"error with GUID", true, tZR_MessageType::let_error, " - GUID - ERROR - message"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    TempDirectory lDirectory;
    std::string lGuid;
    std::string lFile;
    {
      tZR_LogWriter lWriter("kTest", lDirectory.Path(), 0, /*aDaily=*/false);
      lWriter.SetShowInstanceGuid(c.showGuid);
      lWriter.Write(c.type, "message");
      lGuid = lWriter.GuidText();
      lFile = lWriter.FileName();
    }
    std::string lExpected = c.pattern;
    if (const size_t lAt = lExpected.find("GUID"); lAt != std::string::npos)
      lExpected.replace(lAt, 4, std::regex_replace(lGuid, std::regex(R"([{}])"), R"(\$&)"));
    const std::vector<std::string> lLines = ReadLogLines(lFile);
    ASSERT_EQ(lLines.size(), 1u);
    EXPECT_TRUE(std::regex_match(lLines[0], std::regex(kStamp + lExpected))) << lLines[0];
  }
}

TEST(tZR_LogWriter, FileNameDailyOrNot) {
  TempDirectory lDirectory;
  const std::string lBefore = FormatDateTime("yyyymmdd", DateTime::Now());
  tZR_LogWriter lDaily("kIN_PROMOE", lDirectory.Path(), 0, /*aDaily=*/true);
  const std::string lAfter = FormatDateTime("yyyymmdd", DateTime::Now());
  EXPECT_TRUE(lDaily.FileName() == lDirectory / ("kIN_PROMOE_" + lBefore + ".log") ||
              lDaily.FileName() == lDirectory / ("kIN_PROMOE_" + lAfter + ".log"))
      << lDaily.FileName();
  EXPECT_TRUE(lDaily.Daily());
  tZR_LogWriter lPlain("host", lDirectory.Path() + "/", 0, /*aDaily=*/false);
  EXPECT_EQ(lPlain.FileName(), lDirectory / "host.log");
  EXPECT_EQ(lPlain.MaxLogFileSize(), 5000);
  EXPECT_FALSE(lPlain.ShowInstanceGuid());
}

TEST(tZR_LogWriter, DirectoryAndFileNameRules) {
  TempDirectory lDirectory;
  tZR_LogWriter lWriter("app", lDirectory / "a/b/c", 0, /*aDaily=*/false);
  EXPECT_TRUE(std::filesystem::is_directory(lDirectory / "a/b/c"));  // missing parents too
  EXPECT_EQ(lWriter.FileName(), lDirectory / "a/b/c/app.log");

  lWriter.SetDirectory(lDirectory / "d/");
  EXPECT_TRUE(std::filesystem::is_directory(lDirectory / "d"));
  EXPECT_EQ(lWriter.FileName(), lDirectory / "d/app.log");
  EXPECT_EQ(lWriter.Directory(), lDirectory / "d/");

  lWriter.SetFileName("/elsewhere/other.txt");  // the directory part is ignored, nothing is added
  EXPECT_EQ(lWriter.FileName(), lDirectory / "d/other.txt");

  lWriter.SetDirectory("");
  EXPECT_EQ(lWriter.FileName(), "other.txt");
}

TEST(tZR_LogWriter, MissingFileIsCreated) {
  TempDirectory lDirectory;
  std::string lFile;
  {
    tZR_LogWriter lWriter("app", lDirectory / "new", 0, /*aDaily=*/false);
    lFile = lWriter.FileName();
    EXPECT_EQ(lWriter.GetLogFileSize(), -1);
    lWriter.Write(tZR_MessageType::let_info, "first");
  }
  const std::vector<std::string> lLines = ReadLogLines(lFile);
  ASSERT_EQ(lLines.size(), 1u);
  EXPECT_TRUE(lLines[0].ends_with(" - first")) << lLines[0];
}

TEST(tZR_LogWriter, MaxMessageLengthCutsUtf16Units) {
  struct Case {
    int32_t maxLength;
    std::string message;
    std::string written;
  };
  const Case kCases[] = {
      {10, "abcdefghijklmnopqrstuvwxy", "abcdefghij"},
      {0, "abcdefghijklmnopqrstuvwxy", "abcdefghijklmnopqrstuvwxy"},
      {3, "ééééé", "ééé"},
      {2, "a\U0001F600b", "a"},
  };
  // A batch cuts the message it was handed as the writer does, and so does one written into the batch
  // piece by piece.
  for (const Case& c : kCases) {
    for (const int lWay : {0, 1, 2}) {
      SCOPED_TRACE(std::to_string(c.maxLength) + " " + c.message + " way " + std::to_string(lWay));
      TempDirectory lDirectory;
      std::string lFile;
      {
        tZR_LogWriter lWriter("app", lDirectory.Path(), c.maxLength, /*aDaily=*/false);
        EXPECT_EQ(lWriter.MaxMessageLength(), c.maxLength);
        tZR_LogWriter::Batch lBatch(lWay == 0 ? nullptr : &lWriter);
        if (lWay < 2) {
          lWriter.Write(tZR_MessageType::let_info, c.message);
        } else {
          LogBatch::OpenFor(&lWriter)->BeginLine(tZR_MessageType::let_info) += c.message;
          LogBatch::OpenFor(&lWriter)->EndLine();
        }
        lFile = lWriter.FileName();
      }
      const std::vector<std::string> lLines = ReadLogLines(lFile);
      ASSERT_EQ(lLines.size(), 1u);
      EXPECT_EQ(lLines[0].substr(lLines[0].find(" - ") + 3), c.written);
    }
  }
}

// A line written into a batch piece by piece whose pieces threw before its end leaves nothing: the
// next line neither follows it on the same line nor loses its own stamp.
TEST(tZR_LogWriter, BatchLineLeftOpenIsDropped) {
  TempDirectory lDirectory;
  std::string lFile;
  {
    tZR_LogWriter lWriter("app", lDirectory.Path(), 0, /*aDaily=*/false);
    lWriter.SetShowInstanceGuid(true);
    lFile = lWriter.FileName();
    tZR_LogWriter::Batch lBatch(&lWriter);
    lWriter.Write(tZR_MessageType::let_info, "before");
    LogBatch::OpenFor(&lWriter)->BeginLine(tZR_MessageType::let_info) += "half a line";
    lWriter.Write(tZR_MessageType::let_error, "after");
  }
  const std::vector<std::string> lLines = ReadLogLines(lFile);
  ASSERT_EQ(lLines.size(), 2u);
  EXPECT_TRUE(std::regex_match(lLines[0], std::regex(kStamp + R"( - \{[0-9A-F-]{36}\} - before)"))) << lLines[0];
  EXPECT_TRUE(std::regex_match(lLines[1], std::regex(kStamp + R"( - \{[0-9A-F-]{36}\} - ERROR - after)"))) << lLines[1];
}

// A tagged line's message begins "[" + tag + "] ", whichever tag, or none, the line before had; a tag
// counts towards MaxMessageLength as the rest of the message does.
TEST(tZR_LogWriter, BatchTagsEachLineWithItsOwnTag) {
  TempDirectory lDirectory;
  std::string lFile;
  {
    tZR_LogWriter lWriter("app", lDirectory.Path(), 12, /*aDaily=*/false);
    lFile = lWriter.FileName();
    tZR_LogWriter::Batch lBatch(&lWriter);
    const auto lTagged = [&](std::string_view aTag, std::string_view aText) {
      LogBatch::OpenFor(&lWriter)->BeginTaggedLine(tZR_MessageType::let_info, aTag) += aText;
      LogBatch::OpenFor(&lWriter)->EndLine();
    };
    std::string lTag = "D-1";
    lTagged(lTag, "a");
    lTag[2] = '2';  // the same text object, another tag of the same length
    lTagged(lTag, "b");
    lWriter.Write(tZR_MessageType::let_info, "untagged");
    lTagged("D-22", "c");
    lTagged("", "d");
    lTagged("D-3", "0123456789");
  }
  const std::vector<std::string> lLines = ReadLogLines(lFile);
  const std::vector<std::string> lExpected = {"[D-1] a", "[D-2] b", "untagged", "[D-22] c", "[] d", "[D-3] 012345"};
  ASSERT_EQ(lLines.size(), lExpected.size());
  for (size_t i = 0; i < lLines.size(); ++i) EXPECT_EQ(lLines[i].substr(lLines[i].find(" - ") + 3), lExpected[i]);
}

// OpenFor finds the innermost batch of the writer asked for, through batches of other writers; none
// for a writer without a batch, nor for none.
TEST(tZR_LogWriter, OpenForFindsTheWritersInnermostBatch) {
  TempDirectory lDirectory;
  tZR_LogWriter lFirst("first", lDirectory.Path(), 0, /*aDaily=*/false);
  tZR_LogWriter lSecond("second", lDirectory.Path(), 0, /*aDaily=*/false);
  tZR_LogWriter lThird("third", lDirectory.Path(), 0, /*aDaily=*/false);
  EXPECT_EQ(LogBatch::OpenFor(&lFirst), nullptr);
  tZR_LogWriter::Batch lOuter(&lFirst);
  tZR_LogWriter::Batch lOther(&lSecond);
  EXPECT_EQ(LogBatch::OpenFor(&lFirst), &lOuter);
  {
    tZR_LogWriter::Batch lInner(&lFirst);
    EXPECT_EQ(LogBatch::OpenFor(&lFirst), &lInner);
  }
  EXPECT_EQ(LogBatch::OpenFor(&lFirst), &lOuter);
  EXPECT_EQ(LogBatch::OpenFor(&lSecond), &lOther);
  EXPECT_EQ(LogBatch::OpenFor(&lThird), nullptr);
  EXPECT_EQ(LogBatch::OpenFor(nullptr), nullptr);
}

TEST(tZR_LogWriter, EmptyFileNameRaises) {
  TempDirectory lDirectory;
  tZR_LogWriter lWriter("app", lDirectory.Path(), 0, /*aDaily=*/false);
  lWriter.SetDirectory("");
  lWriter.SetFileName("");
  try {
    lWriter.Write(tZR_MessageType::let_info, "x");
    ADD_FAILURE() << "no exception";
  } catch (const std::runtime_error& e) {
    EXPECT_STREQ(e.what(), "Log filename is empty");
  }
}

// Destruction waits for the stalled log thread, so the writer is still there to be called while
// its destruction has begun; such a call must neither raise (the file name is empty) nor queue.
TEST(tZR_LogWriter, WriteAfterDestroyHasBegunDoesNothing) {
  TempDirectory lDirectory;
  const auto lGate = std::make_shared<LogThreadGate>();
  auto lWriter = std::make_unique<tZR_LogWriter>("app", lDirectory.Path(), 0, false, LogThreadGate::Hooks(lGate));
  // The log thread must be held at the gate before destruction starts; otherwise the writer could
  // be gone while lRaw still calls it.
  ASSERT_TRUE(lGate->WaitForArrivals(1));
  lWriter->SetDirectory("");
  lWriter->SetFileName("");
  // Shows that the same call raises while the writer is alive, so when it later stays quiet, the
  // begun destruction is the reason.
  EXPECT_THROW(lWriter->Write(tZR_MessageType::let_info, "x"), std::runtime_error);

  // Taken before the reset, which empties the unique_ptr before it deletes the writer and runs on
  // another thread.
  tZR_LogWriter* lRaw = lWriter.get();
  std::thread lDestroyer([&] { lWriter.reset(); });
  bool lQuiet = false;
  const auto lDeadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  // There is no signal for the moment destruction begins, so the call is repeated: it raises until
  // then and returns quietly afterwards. The deadline turns a writer that keeps raising into a
  // failed test instead of an endless loop.
  while (!lQuiet && std::chrono::steady_clock::now() < lDeadline) {
    try {
      lRaw->Write(tZR_MessageType::let_info, "late");
      lQuiet = true;
    } catch (const std::runtime_error&) {
      std::this_thread::yield();
    }
  }
  EXPECT_TRUE(lQuiet);
  EXPECT_EQ(lRaw->DroppedTotal(), 0);
  // From here on the destructor can finish, so lRaw must not be used below this line.
  lGate->Open();
  lDestroyer.join();
}

// Four threads write 2,000 lines each, each thread inside a batch or line by line: every line arrives,
// and the lines of each thread keep their order.
void ExpectEachThreadsOrder(bool aBatched) {
  TempDirectory lDirectory;
  constexpr int kThreads = 4;
  constexpr int kLines = 2000;
  std::string lFile;
  {
    tZR_LogWriter lWriter("app", lDirectory.Path(), 0, /*aDaily=*/false);
    lFile = lWriter.FileName();
    std::vector<std::thread> lThreads;
    for (int t = 0; t < kThreads; ++t)
      lThreads.emplace_back([&, t] {
        tZR_LogWriter::Batch lBatch(aBatched ? &lWriter : nullptr);
        for (int i = 0; i < kLines; ++i)
          lWriter.Write(tZR_MessageType::let_info, "T" + std::to_string(t) + " " + std::to_string(i));
      });
    for (std::thread& lThread : lThreads) lThread.join();
    EXPECT_EQ(lWriter.DroppedTotal(), 0);
  }
  const std::vector<std::string> lLines = ReadLogLines(lFile);
  ASSERT_EQ(lLines.size(), static_cast<size_t>(kThreads * kLines));
  int lNext[kThreads] = {};
  for (const std::string& lLine : lLines) {
    const std::string lMessage = lLine.substr(lLine.find(" - ") + 3);
    const int t = lMessage[1] - '0';
    ASSERT_EQ(lMessage, "T" + std::to_string(t) + " " + std::to_string(lNext[t])) << lLine;
    ++lNext[t];
  }
}

TEST(tZR_LogWriter, LinesFromSeveralThreadsKeepEachThreadsOrder) { ExpectEachThreadsOrder(false); }

TEST(tZR_LogWriter, BatchedLinesFromSeveralThreadsKeepEachThreadsOrder) { ExpectEachThreadsOrder(true); }

// A batch goes to the queue whenever it holds kBatchBytes, so a long trace reaches the file while
// its transaction still runs; the rest goes when the batch ends. Until then nothing of it is queued.
TEST(tZR_LogWriter, BatchIsHandedOnAtItsSizeAndAtItsEnd) {
  TempDirectory lDirectory;
  const auto lGate = std::make_shared<LogThreadGate>();
  const std::string lFiller(100, 'x');
  const size_t lPerBatch = tZR_LogWriter::kBatchBytes / lFiller.size();
  std::string lFile;
  {
    tZR_LogWriter lWriter("app", lDirectory.Path(), 0, /*aDaily=*/false, LogThreadGate::Hooks(lGate));
    lFile = lWriter.FileName();
    ASSERT_TRUE(lGate->WaitForArrivals(1));
    {
      tZR_LogWriter::Batch lBatch(&lWriter);
      lWriter.Write(tZR_MessageType::let_info, "first");
      lGate->Allow();
      ASSERT_TRUE(lGate->WaitForArrivals(2));
      EXPECT_EQ(lWriter.Counter(), 0u);
      for (size_t i = 0; i < lPerBatch; ++i) lWriter.Write(tZR_MessageType::let_info, lFiller);
      lGate->Allow();
      ASSERT_TRUE(lGate->WaitForArrivals(3));
      EXPECT_GT(lWriter.Counter(), lPerBatch / 2);
      lWriter.Write(tZR_MessageType::let_info, "last");
    }
    lGate->Open();
  }
  const std::vector<std::string> lLines = ReadLogLines(lFile);
  ASSERT_EQ(lLines.size(), lPerBatch + 2);
  EXPECT_TRUE(lLines.front().ends_with(" - first"));
  EXPECT_TRUE(lLines.back().ends_with(" - last"));
}

// Once the log thread has written a batch, the batch handed on after it fills that batch's memory
// again: every line still reaches the file once, in order.
TEST(tZR_LogWriter, BatchesFillingWrittenBatchesMemoryCarryOnlyTheirOwnLines) {
  TempDirectory lDirectory;
  const auto lGate = std::make_shared<LogThreadGate>();
  const std::string lFiller(100, 'x');
  const size_t lPerBatch = tZR_LogWriter::kBatchBytes / lFiller.size() + 1;
  constexpr int kBatches = 4;
  std::string lFile;
  {
    tZR_LogWriter lWriter("app", lDirectory.Path(), 0, /*aDaily=*/false, LogThreadGate::Hooks(lGate));
    lFile = lWriter.FileName();
    ASSERT_TRUE(lGate->WaitForArrivals(1));
    tZR_LogWriter::Batch lBatch(&lWriter);
    for (int b = 0; b < kBatches; ++b) {
      for (size_t i = 0; i < lPerBatch; ++i)
        lWriter.Write(tZR_MessageType::let_info, std::to_string(b) + " " + std::to_string(i) + " " + lFiller);
      // The batch just handed on is written and back in the stock before the next one fills up.
      lGate->Allow();
      ASSERT_TRUE(lGate->WaitForArrivals(b + 2));
    }
    lGate->Open();
  }
  const std::vector<std::string> lLines = ReadLogLines(lFile);
  ASSERT_EQ(lLines.size(), kBatches * lPerBatch);
  for (size_t n = 0; n < lLines.size(); ++n)
    ASSERT_TRUE(lLines[n].ends_with(" - " + std::to_string(n / lPerBatch) + " " + std::to_string(n % lPerBatch) + " " +
                                    lFiller))
        << n << ": " << lLines[n];
}

}  // namespace
}  // namespace promoe
