// The client over real HTTP against the platform simulator on loopback.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>

#include "base/tZR_LogWriter.h"
#include "platform/QuoteViewText.h"
#include "platform/TempDirectory.h"
#include "platform/tZR_MorbelinClient.h"

namespace promoe {
namespace {

// The simulator is started with this token and the client sends it; Failures swaps it in one row
// to be refused.
constexpr const char* kToken = "sim-token-0123456789";

// platform-sim started on a free port; stopped and reaped at the end.
class SimulatorProcess {
 public:
  // Returns only after the child has printed its first line or closed its output, so a non-empty
  // address means the simulator has reported its port.
  SimulatorProcess(const std::string& aBinary, const std::vector<std::string>& aArguments) {
    int lPipe[2];
    // On failure fPid stays -1 and the address empty, and the destructor then does nothing.
    if (::pipe(lPipe) != 0) return;
    fPid = ::fork();
    if (fPid == 0) {
      ::dup2(lPipe[1], STDOUT_FILENO);
      ::close(lPipe[0]);
      ::close(lPipe[1]);
      // The pointers go into the caller's strings, which the child has its own copy of after the
      // fork. Should execv return, _exit ends the child without flushing stdio buffers copied from
      // the test process.
      std::vector<char*> lArgv = {const_cast<char*>(aBinary.c_str())};
      for (const auto& lArgument : aArguments) lArgv.push_back(const_cast<char*>(lArgument.c_str()));
      lArgv.push_back(nullptr);
      ::execv(aBinary.c_str(), lArgv.data());
      ::_exit(127);
    }
    ::close(lPipe[1]);
    // The parent has closed its write end, so a child that dies before printing gives end of file
    // here and not an endless wait.
    if (FILE* lOutput = ::fdopen(lPipe[0], "r")) {
      char lLine[256] = {};
      if (std::fgets(lLine, sizeof lLine, lOutput)) {
        const std::string lText = lLine;
        const size_t lColon = lText.rfind(':');
        if (lText.starts_with("listening on 127.0.0.1:") && lColon != std::string::npos) {
          fAddress = "http://127.0.0.1:" + std::to_string(std::atoi(lText.c_str() + lColon + 1));
        }
      }
      // The stream took over the descriptor, so fclose closes it too; only the branch without a
      // stream closes it directly.
      std::fclose(lOutput);
    } else {
      ::close(lPipe[0]);
    }
  }
  ~SimulatorProcess() {
    // This guard matters: kill with -1 would signal every process the user may signal, and with 0
    // the test's own process group.
    if (fPid <= 0) return;
    ::kill(fPid, SIGTERM);
    ::waitpid(fPid, nullptr, 0);
  }
  SimulatorProcess(const SimulatorProcess&) = delete;
  SimulatorProcess& operator=(const SimulatorProcess&) = delete;

  // Empty when the simulator did not start.
  const std::string& Address() const { return fAddress; }

 private:
  pid_t fPid = -1;
  std::string fAddress;
};

class MorbelinClientSimTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* lBinary = std::getenv("PROMOE_SIM");
    if (!lBinary || !*lBinary) GTEST_SKIP() << "PROMOE_SIM is not set";
    const auto lData = fRoot.Path() / "data";
    std::filesystem::create_directories(lData);
    std::ofstream(lData / "kStore.json")
        << R"([{"id":"s1","code":"S1","description":"Store one"},{"id":"s2","code":"O'Neil","description":"Q"}])";
    std::ofstream(lData / "kProduct.json") << R"([{"id":"p1","code":"A+B&C=D"},{"id":"p2","code":"A B"}])";
    std::ofstream(lData / "kPromoCampaign.json") << R"([{"id":"c1","code":"C1"}])";
    std::ofstream(lData / "kCustomer.json") << R"([{"id":"u1","code":"U1"}])";
    std::ofstream(lData / "kPromoDefinition.json") << R"([{"id":"d1","code":"D1"}])";
    // Each fault is tied to one class, so kStore and kProduct still answer normally.
    fSimulator = std::make_unique<SimulatorProcess>(
        lBinary,
        std::vector<std::string>{"--data", lData.string(), "--token", kToken, "--fault", "malformed@kPromoCampaign",
                                 "--fault", "down@kCustomer", "--fault", "delay:5000@kPromoDefinition"});
    // A fatal failure or a skip in SetUp keeps the test body from running, so fClient is not used
    // while null.
    ASSERT_FALSE(fSimulator->Address().empty()) << "the simulator did not start";
    fClient = std::make_unique<tZR_MorbelinClient>();
    fClient->SetLogger(&fLog);
    fClient->SetServerURL(fSimulator->Address() + "/");
    fClient->SetEnvironment("PROD");
    fClient->SetToken(kToken);
  }

  // The order counts: fLog takes its path from fRoot. Destruction runs backwards, so the client
  // goes before the log it points to, and the directory goes last.
  TempDirectory fRoot;
  tZR_LogWriter fLog{"client_sim_test", (fRoot.Path() / "log").string(), 0, /*aDaily=*/true};
  std::unique_ptr<SimulatorProcess> fSimulator;
  std::unique_ptr<tZR_MorbelinClient> fClient;
};

TEST_F(MorbelinClientSimTest, ResourcesAndViews) {
  ASSERT_TRUE(fClient->Get("data", "kStore", "S1", "", false, false, 1, true)) << fClient->LastResultMessage();
  // Asking by code gives a single object, asking by filter gives an array.
  EXPECT_EQ(fClient->LastResponse(), R"({"code":"S1","description":"Store one"})");

  // Reserved characters of a filter value reach the platform as data.
  ASSERT_TRUE(fClient->Get("data", "kProduct", "", "field(code) eq('A+B&C=D')", false, false, 1, true))
      << fClient->LastResultMessage();
  EXPECT_EQ(fClient->LastResponse(), R"([{"code":"A+B&C=D"}])");

  std::unique_ptr<ViewTable> lTable;
  // The quote in O'Neil would end the filter text early; finding exactly one record shows that
  // QuoteViewText prevents that.
  ASSERT_TRUE(fClient->ProcessCustomView("view name(v) class(kStore) filter(field(code) eq('" +
                                             QuoteViewText("O'Neil") + "'))\r\nviewcolumn name(code) reference(code)",
                                         lTable, false))
      << fClient->LastResultMessage();
  ASSERT_EQ(lTable->RecordCount(), 1u);
  EXPECT_EQ(lTable->AsString("code"), "O'Neil");
}

TEST_F(MorbelinClientSimTest, Failures) {
  struct Case {
    const char* name;
    std::string token;
    const char* className;
    int32_t code;
  };
  // 401 is the server's own refusal; -1 stands for calls that brought no usable answer.
  const Case kCases[] = {
      {"token refused", "wrong-token-0123456789", "kStore", 401},
      {"malformed body", kToken, "kPromoCampaign", -1},
      {"connection closed", kToken, "kCustomer", -1},
      {"no answer within the total bound", kToken, "kPromoDefinition", -1},
  };
  // Well below the 5000 ms delay of kPromoDefinition, so the last row fails on the bound.
  fClient->SetTotalTimeout(std::chrono::milliseconds(500));
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    // One client serves all rows, so without this the first row's wrong token would carry over to
    // the others.
    fClient->SetToken(c.token);
    EXPECT_FALSE(fClient->Get("data", c.className, "", "", false, false, 1, true));
    EXPECT_EQ(fClient->LastResultCode(), c.code) << fClient->LastResultMessage();
    EXPECT_FALSE(fClient->LastResultMessage().empty());
  }
}

}  // namespace
}  // namespace promoe
