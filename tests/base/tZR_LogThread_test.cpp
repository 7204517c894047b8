#include "base/tZR_LogThread.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <regex>

#include "LogThreadGate.h"
#include "TempDirectory.h"
#include "base/tZR_LogWriter.h"

namespace promoe {
namespace {

std::vector<std::string> BackpressureLines(const std::vector<std::string>& aLines) {
  const std::regex kReport(R"(\d{4}-\d{2}-\d{2} \d{2}:\d{2}:\d{2}:\d{3} - WARN - (Log backpressure: .*))");
  std::vector<std::string> lReports;
  std::smatch lMatch;
  for (const std::string& lLine : aLines)
    if (std::regex_match(lLine, lMatch, kReport)) lReports.push_back(lMatch[1]);
  return lReports;
}

void WriteLines(tZR_LogWriter& aWriter, int aCount) {
  for (int i = 0; i < aCount; ++i) aWriter.Write(tZR_MessageType::let_info, "line " + std::to_string(i));
}

// The gate stands before each wait for lines; the n-th arrival means the thread has written
// everything it took at the (n-1)-th pass and has checked the drops.
TEST(tZR_LogThread, DroppedLinesAreReportedAtMostEveryFiveSecondsAndOnlyTheirGrowth) {
  TempDirectory lDirectory;
  const auto lGate = std::make_shared<LogThreadGate>();
  std::string lFile;
  {
    tZR_LogWriter lWriter("app", lDirectory.Path(), 0, /*aDaily=*/false, LogThreadGate::Hooks(lGate));
    lWriter.SetMaxLogFileSize(1 << 20);  // KiB: two full queues of lines stay in one file
    lFile = lWriter.FileName();
    ASSERT_TRUE(lGate->WaitForArrivals(1));

    WriteLines(lWriter, tZR_LogThread::kQueueDepth + 1);
    EXPECT_EQ(lWriter.DroppedTotal(), 1);
    lGate->AdvanceTick(4999);  // not yet five seconds
    lGate->Allow();
    ASSERT_TRUE(lGate->WaitForArrivals(2));
    EXPECT_EQ(BackpressureLines(ReadLogLines(lFile)).size(), 0u);

    lGate->AdvanceTick(1);
    WriteLines(lWriter, 1);
    lGate->Allow();
    ASSERT_TRUE(lGate->WaitForArrivals(3));
    EXPECT_EQ(BackpressureLines(ReadLogLines(lFile)),
              std::vector<std::string>{"Log backpressure: dropped 1 lines (total=1)."});

    WriteLines(lWriter, tZR_LogThread::kQueueDepth + 3);
    EXPECT_EQ(lWriter.DroppedTotal(), 4);
    lGate->AdvanceTick(5000);
    lGate->Allow();
    ASSERT_TRUE(lGate->WaitForArrivals(4));

    lGate->AdvanceTick(5000);  // nothing dropped since: no report
    WriteLines(lWriter, 1);
    lGate->Allow();
    ASSERT_TRUE(lGate->WaitForArrivals(5));
    lGate->Open();
  }
  const std::vector<std::string> lLines = ReadLogLines(lFile);
  EXPECT_EQ(BackpressureLines(lLines), (std::vector<std::string>{"Log backpressure: dropped 1 lines (total=1).",
                                                                 "Log backpressure: dropped 3 lines (total=4)."}));
  EXPECT_EQ(lLines.size(), 2 * tZR_LogThread::kQueueDepth + 2 + 2);
}

TEST(tZR_LogThread, TickWrapAroundStillOpensTheGate) {
  TempDirectory lDirectory;
  const auto lGate = std::make_shared<LogThreadGate>();
  lGate->AdvanceTick(UINT32_MAX - 100000 - 1000);  // 1000 ms before the wrap
  std::string lFile;
  {
    tZR_LogWriter lWriter("app", lDirectory.Path(), 0, /*aDaily=*/false, LogThreadGate::Hooks(lGate));
    lFile = lWriter.FileName();
    ASSERT_TRUE(lGate->WaitForArrivals(1));
    WriteLines(lWriter, tZR_LogThread::kQueueDepth + 2);
    lGate->AdvanceTick(5000);  // wraps past zero
    lGate->Open();
  }
  EXPECT_EQ(BackpressureLines(ReadLogLines(lFile)),
            std::vector<std::string>{"Log backpressure: dropped 2 lines (total=2)."});
}

// Lines that cannot be written are tried 11 times and then lost; the thread goes on with the next.
TEST(tZR_LogThread, UnwritableFileLosesTheLineAndTheThreadGoesOn) {
  TempDirectory lDirectory;
  const auto lGate = std::make_shared<LogThreadGate>();
  std::filesystem::create_directory(lDirectory / "app.log");  // a directory cannot be opened for appending
  std::string lFile;
  {
    tZR_LogWriter lWriter("app", lDirectory.Path(), 0, /*aDaily=*/false, LogThreadGate::Hooks(lGate));
    ASSERT_TRUE(lGate->WaitForArrivals(1));
    lWriter.Write(tZR_MessageType::let_info, "lost");
    lGate->Allow();
    ASSERT_TRUE(lGate->WaitForArrivals(2));
    EXPECT_EQ(lWriter.Counter(), 0u);
    EXPECT_EQ(lWriter.DroppedTotal(), 0);  // lost, not dropped

    lWriter.SetFileName("good.log");
    lFile = lWriter.FileName();
    lWriter.Write(tZR_MessageType::let_info, "kept");
    lGate->Open();
  }
  const std::vector<std::string> lLines = ReadLogLines(lFile);
  ASSERT_EQ(lLines.size(), 1u);
  EXPECT_TRUE(lLines[0].ends_with(" - kept"));
}

// At library unload the writer waits at most 500 ms; a thread still busy then finishes alone,
// writes what was queued and frees everything it held.
TEST(tZR_LogThread, FinalizationDoesNotWaitForAStalledThread) {
  TempDirectory lDirectory;
  auto lGate = std::make_shared<LogThreadGate>();
  std::string lFile;
  {
    tZR_LogWriter lWriter("app", lDirectory.Path(), 0, /*aDaily=*/false, LogThreadGate::Hooks(lGate));
    lFile = lWriter.FileName();
    ASSERT_TRUE(lGate->WaitForArrivals(1));
    lWriter.Write(tZR_MessageType::let_info, "queued");
    lWriter.SetIsDLLFinalization(true);
  }
  lGate->Open();
  const auto lDeadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (lGate.use_count() > 1 && std::chrono::steady_clock::now() < lDeadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  ASSERT_EQ(lGate.use_count(), 1) << "the log thread still holds its hooks";
  const std::vector<std::string> lLines = ReadLogLines(lFile);
  ASSERT_EQ(lLines.size(), 1u);
  EXPECT_TRUE(lLines[0].ends_with(" - queued"));
}

}  // namespace
}  // namespace promoe
