/*
 * Exercises the application object: its log file and directory, command line switches, timers and
 * message texts. Most tests build their own instance over a temporary host directory, so their
 * logs stay apart and vanish with the fixture. The last one uses the shared instance from
 * Application(), whose names come from the running test executable.
 */
#include "base/tZR_Application.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <thread>

#include "TempDirectory.h"
#include "base/HostInfo.h"
#include "base/tZR_LogWriter.h"

namespace promoe {
namespace {

class ApplicationTest : public ::testing::Test {
 protected:
  // The host directory is passed with its final separator, which TempDirectory leaves out. The
  // name "host" is what later appears as host.log.
  std::unique_ptr<tZR_Application> Make(const std::vector<std::string>& aArguments = {},
                                        std::string_view aMessages = {}) {
    return std::make_unique<tZR_Application>(fHost.Path() + "/", "host", aArguments, StringTable{}, aMessages);
  }

  TempDirectory fHost;
};

TEST_F(ApplicationTest, LogGoesToTheHostsLogFileAndKeepsTheLastError) {
  std::string lFile;
  {
    auto lApplication = Make();
    lFile = lApplication->GetLogFileName();
    EXPECT_EQ(lFile, fHost / "LogFiles/host.log");
    EXPECT_EQ(lApplication->GetLogDirectory(), fHost / "LogFiles");
    lApplication->Log(tZR_MessageType::let_error, "broken");
    lApplication->Log(tZR_MessageType::let_info, "fine");
    // The information line logged after the error must not replace it.
    EXPECT_EQ(lApplication->LastError(), "broken");
  }
  // Read only after the application has been destroyed, by which time both lines must be in the
  // file. That is why the name was copied out of the block.
  const std::vector<std::string> lLines = ReadLogLines(lFile);
  ASSERT_EQ(lLines.size(), 2u);
  // Only the end of the line is compared, as what stands before it is not fixed. An error carries
  // its level in the text, an information line does not.
  EXPECT_TRUE(lLines[0].ends_with(" - ERROR - broken")) << lLines[0];
  EXPECT_TRUE(lLines[1].ends_with(" - fine")) << lLines[1];
}

TEST_F(ApplicationTest, ChangeLogDirectoryAndFilename) {
  auto lApplication = Make();
  // A relative directory is placed under LogFiles and created, while an absolute one is taken as
  // it is. The file name survives a change of directory, and the directory a change of file name.
  lApplication->ChangeLogDirectory("Sub");
  EXPECT_EQ(lApplication->GetLogFileName(), fHost / "LogFiles/Sub/host.log");
  EXPECT_TRUE(std::filesystem::is_directory(fHost / "LogFiles/Sub"));
  lApplication->ChangeLogDirectory(fHost / "abs");
  EXPECT_EQ(lApplication->GetLogFileName(), fHost / "abs/host.log");
  lApplication->ChangeLogFilename("other.log");
  EXPECT_EQ(lApplication->GetLogFileName(), fHost / "abs/other.log");
}

TEST_F(ApplicationTest, Switches) {
  struct Case {
    std::vector<std::string> arguments;
    bool batch, debug, test;
  };
  // Switches match in either case and may carry a value after a colon, as in "/Debug:1". A longer
  // word that merely begins with a switch, such as "/BATCHES", does not count.
  const Case kCases[] = {
      {{}, false, false, false},
      {{"/batch"}, true, false, false},
      {{"x", "/Debug:1", "/TEST"}, false, true, true},
      {{"/BATCHES"}, false, false, false},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(testing::PrintToString(c.arguments));
    auto lApplication = Make(c.arguments);
    EXPECT_EQ(lApplication->IsBatch(), c.batch);
    EXPECT_EQ(lApplication->IsDebug(), c.debug);
    EXPECT_EQ(lApplication->IsTest(), c.test);
  }
}

TEST_F(ApplicationTest, TimersArePerThread) {
  auto lApplication = Make();
  lApplication->StartTimer();
  lApplication->StartTimer();
  // Start at -1, a count the test does not expect, so values the thread failed to set would show.
  int32_t lOtherCount = -1;
  int32_t lOtherAfterStop = -1;
  std::thread lOther([&] {
    lApplication->StartTimer();
    lOtherCount = lApplication->GetTimerCount();
    lApplication->StopTimer();
    lOtherAfterStop = lApplication->GetTimerCount();
  });
  // Joined before the counts are read, since the thread writes them without a lock. It must see 1,
  // not 3, although two timers are open here.
  lOther.join();
  EXPECT_EQ(lOtherCount, 1);
  EXPECT_EQ(lOtherAfterStop, 0);
  EXPECT_EQ(lApplication->GetTimerCount(), 2);
  lApplication->StopTimer();
  EXPECT_EQ(lApplication->GetTimerCount(), 1);
  lApplication->StopTimer();
  EXPECT_EQ(lApplication->GetTimerCount(), 0);
  EXPECT_EQ(lApplication->StopTimer(), 0);  // nothing open
  EXPECT_EQ(lApplication->GetTimerCount(), 0);
}

TEST_F(ApplicationTest, GetMessage) {
  // The language may stand before or after the name, and lines may end in CR LF or LF. Of two
  // texts for HELLO the first is used. A written-out \n or \r\n in a text becomes one CR LF, "%%"
  // becomes "%", and an unknown name comes back as itself.
  auto lApplication = Make({}, "en.HELLO:Hello %s, 100%%\\nbye\r\nen.HELLO:second\nBYE.en:Bye %d\\r\\nnow\n");
  EXPECT_EQ(lApplication->GetMessage("HELLO", {"Ann"}), "Hello Ann, 100%\r\nbye");
  EXPECT_EQ(lApplication->GetMessage("BYE", {"3"}), "Bye 3\r\nnow");
  EXPECT_EQ(lApplication->GetMessage("NONE"), "NONE");
}

TEST(tZR_ApplicationProcess, NamedAfterTheHostExecutable) {
  const std::string lDirectory = GetHostDirectory() + "LogFiles";
  // Looked up before Application() is called here, as that call may create the directory. One that
  // was there already is left alone at the end.
  const bool lExisted = std::filesystem::exists(lDirectory);
  tZR_Application& lApplication = Application();
  EXPECT_EQ(&lApplication, &Application());
  EXPECT_EQ(lApplication.GetLogFileName(), lDirectory + "/test_base.log");
  EXPECT_EQ(lApplication.Info().Version(), "1.0.0");
  if (!lExisted) {
    std::error_code lError;
    std::filesystem::remove(lDirectory, lError);  // only when empty
  }
}

}  // namespace
}  // namespace promoe
