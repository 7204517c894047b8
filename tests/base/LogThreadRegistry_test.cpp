#include "base/LogThreadRegistry.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "LogThreadGate.h"
#include "TempDirectory.h"
#include "base/tZR_LogWriter.h"
#include "support/LogMessages.h"

namespace promoe {
namespace {

// A process that terminates with the library loaded: the system has ended the log thread (here held
// still by its gates) wherever it was, and the thread that ends the process writes what is left.
TEST(LogThreadRegistry, AtProcessEndTheLinesLeftAreWrittenInOrderWithoutTheLogThread) {
  struct Case {
    const char* fThreadEnded;
    bool fWithLinesInHand;
  };
  for (const Case& lCase : {Case{"waiting for lines", false}, Case{"holding lines it had not written", true}}) {
    SCOPED_TRACE(lCase.fThreadEnded);
    TempDirectory lDirectory;
    const auto lGate = std::make_shared<LogThreadGate>();
    const auto lWriteGate = std::make_shared<LogThreadGate>();
    tZR_LogWriter lWriter("app", lDirectory.Path(), 0, /*aDaily=*/false, LogThreadGate::Hooks(lGate, lWriteGate));
    ASSERT_TRUE(lGate->WaitForArrivals(1));
    {
      // A batch's line whose value the log thread was to write out.
      tZR_LogWriter::Batch lBatch(&lWriter);
      std::string& lLine = lBatch.BeginLine(tZR_MessageType::let_info);
      lLine += "first [";
      lBatch.AppendValue(Currency::FromUnits(-12345));
      lLine += "]";
      lBatch.EndLine();
    }
    lWriter.Write(tZR_MessageType::let_error, "second");
    if (lCase.fWithLinesInHand) {
      lGate->Allow();
      ASSERT_TRUE(lWriteGate->WaitForArrivals(1));
    }
    lWriter.Write(tZR_MessageType::let_info, "third");

    WriteLogsAtProcessEnd();
    EXPECT_EQ(test::ReadLogMessages(lWriter.FileName()),
              (std::vector<std::string>{"first [-1.2345]", "ERROR - second", "third"}));
    lGate->Open();
    lWriteGate->Open();
  }
}

}  // namespace
}  // namespace promoe
