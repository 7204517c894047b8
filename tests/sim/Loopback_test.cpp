/*
 * Runs the simulator as a separate process and talks HTTP to it over the loopback address, to
 * check what shows across a socket: broken answers, kept connections, concurrent clients and exit
 * codes. The fixture starts one process for the whole suite on a dataset it writes to a temporary
 * directory. Its tests therefore share that process's faults, journal and data, and TearDown
 * resets it after each one. Tests that need other arguments start a process of their own.
 */
#include <gtest/gtest.h>

#include <boost/asio/connect.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/write.hpp>
#include <boost/beast/core/flat_buffer.hpp>
#include <boost/beast/http.hpp>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>
#include <vector>

#include "SimProcess.h"
#include "UrlEncode.h"

namespace promoe::sim {
namespace {

namespace beast = boost::beast;
namespace http = beast::http;
namespace net = boost::asio;
using tcp = net::ip::tcp;

// After an error status stays 0 and body empty, even if part of an answer arrived.
struct HttpAnswer {
  int status = 0;
  std::string body;
  beast::error_code error;  // set when no complete answer came
};

// One HTTP/1.1 exchange on an open connection.
HttpAnswer Exchange(tcp::socket& aSocket, http::verb aMethod, const std::string& aTarget, const std::string& aBody,
                    const std::string& aAuthorization = "Bearer tok") {
  http::request<http::string_body> lRequest(aMethod, aTarget, 11);
  lRequest.set(http::field::host, "127.0.0.1");
  // An empty aAuthorization sends no header at all, which is how a missing token is tried.
  if (!aAuthorization.empty()) lRequest.set(http::field::authorization, aAuthorization);
  lRequest.body() = aBody;
  // Derives Content-Length from the body, so it has to follow the assignment above.
  lRequest.prepare_payload();
  HttpAnswer lAnswer;
  http::write(aSocket, lRequest, lAnswer.error);
  if (lAnswer.error) return lAnswer;
  // Bytes read past this answer would be lost with the buffer, which does no harm as long as each
  // request waits for its answer.
  beast::flat_buffer lBuffer;
  http::response<http::string_body> lResponse;
  http::read(aSocket, lBuffer, lResponse, lAnswer.error);
  if (lAnswer.error) return lAnswer;
  lAnswer.status = static_cast<int>(lResponse.result_int());
  lAnswer.body = lResponse.body();
  return lAnswer;
}

class LoopbackTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // The process id keeps test runs going on at the same time out of each other's files.
    sDirectory = std::filesystem::temp_directory_path() / ("platform-sim-test-" + std::to_string(getpid()));
    std::filesystem::create_directories(sDirectory);
    WriteFile("kStore.json", R"j([{"id": "st-1", "code": "S1", "description": "Store one"},
                                  {"id": "st-2", "code": "S2", "description": "Store two"}])j");
    WriteFile("kBroken.json", R"j([{"id": "b-1", "code": "B1"}])j");
    // The files have to be written before this, as the process loads the directory when it starts.
    sProcess = new SimProcess({"--data", sDirectory.string(), "--token", "tok"});
  }
  static void TearDownTestSuite() {
    delete sProcess;
    std::filesystem::remove_all(sDirectory);
  }
  // The stream is a temporary and closes at the end of the statement, so the text is in the file
  // before a later request can make the process read it.
  static void WriteFile(const std::string& aName, const std::string& aText) {
    std::ofstream(sDirectory / aName, std::ios::binary) << aText;
  }

  // Runs after a failed ASSERT too. Without it faults and journal entries would reach the next
  // test, and the exact count in the concurrency test would be wrong.
  void TearDown() override { Send(http::verb::post, "/_admin/reset", ""); }

  tcp::socket Connect() {
    tcp::socket lSocket(fContext);
    lSocket.connect(tcp::endpoint(net::ip::address_v4::loopback(), sProcess->Port()));
    return lSocket;
  }
  HttpAnswer Send(http::verb aMethod, const std::string& aTarget, const std::string& aBody,
                  const std::string& aAuthorization = "Bearer tok") {
    tcp::socket lSocket = Connect();
    return Exchange(lSocket, aMethod, aTarget, aBody, aAuthorization);
  }
  HttpAnswer View(const std::string& aView) {
    return Send(http::verb::post,
                "/env1/v2.0/execservice.vcmd?commands=" + UrlEncode("processcustomview maxrecord(1000000)"), aView);
  }

  static inline std::filesystem::path sDirectory;
  static inline SimProcess* sProcess = nullptr;
  // It is never run: the calls here are synchronous and need no event loop.
  net::io_context fContext;
};

TEST_F(LoopbackTest, PrintsItsPortAndAnswersAViewOverHttp) {
  ASSERT_NE(sProcess->Port(), 0) << sProcess->FirstLine();
  const HttpAnswer lAnswer =
      View("view name(v) class(kStore) filter(field(code) eq('s2'))\r\nviewcolumn name(Code) reference(code)");
  ASSERT_FALSE(lAnswer.error) << lAnswer.error.message();
  EXPECT_EQ(lAnswer.status, 200);
  EXPECT_EQ(nlohmann::json::parse(lAnswer.body)["data"]["records"], nlohmann::json::parse(R"([{"Code": "S2"}])"));
}

TEST_F(LoopbackTest, RefusesAMissingOrWrongToken) {
  EXPECT_EQ(Send(http::verb::get, "/env1/api/data/kStore/S1", "", "").status, 401);
  EXPECT_EQ(Send(http::verb::get, "/env1/api/data/kStore/S1", "", "Bearer sim-token").status, 401);
  EXPECT_EQ(Send(http::verb::get, "/env1/api/data/kStore/S1", "").status, 200);
}

TEST_F(LoopbackTest, FaultsGivenAtStartApplyUntilReset) {
  SimProcess lProcess({"--data", sDirectory.string(), "--token", "tok", "--fault", "status500@kBroken", "--port", "0"});
  // Connects to lProcess, where Send would reach the shared process, which was started without a
  // fault.
  const auto lGet = [&](const std::string& aTarget) {
    tcp::socket lSocket(fContext);
    lSocket.connect(tcp::endpoint(net::ip::address_v4::loopback(), lProcess.Port()));
    return Exchange(lSocket, aTarget == "/_admin/reset" ? http::verb::post : http::verb::get, aTarget, "").status;
  };
  EXPECT_EQ(lGet("/env1/api/data/kBroken/B1"), 500);
  EXPECT_EQ(lGet("/env1/api/data/kStore/S1"), 200);
  EXPECT_EQ(lGet("/_admin/reset"), 200);
  EXPECT_EQ(lGet("/env1/api/data/kBroken/B1"), 200);
}

TEST_F(LoopbackTest, EachFaultKindReachesTheClient) {
  struct Case {
    const char* fault;
    bool answered;  // a complete HTTP answer arrives
    int status;
    bool json;
  };
  // down and truncated look the same to this client: reading fails, so the status is 0 and the
  // empty body is not JSON.
  const Case kCases[] = {
      {R"({"kind": "down", "target": "kStore"})", false, 0, false},
      {R"({"kind": "truncated", "target": "kStore"})", false, 0, false},
      {R"({"kind": "malformed", "target": "kStore"})", true, 200, false},
      {R"({"kind": "status500", "target": "kStore"})", true, 500, true},
      {R"({"kind": "delay", "ms": 30, "target": "kStore"})", true, 200, true},
      {R"({"kind": "none", "target": "kStore"})", true, 200, true},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.fault);
    // Each fault replaces the one before on the same target, so no reset is needed between cases,
    // and none at the end brings the normal answer back.
    ASSERT_EQ(Send(http::verb::post, "/_admin/fault", c.fault).status, 200);
    const HttpAnswer lAnswer = Send(http::verb::get, "/env1/api/data/kStore", "");
    EXPECT_EQ(!lAnswer.error, c.answered) << lAnswer.error.message();
    EXPECT_EQ(lAnswer.status, c.status);
    EXPECT_EQ(nlohmann::json::accept(lAnswer.body), c.json);
  }
}

TEST_F(LoopbackTest, KeepsTheConnectionForFurtherRequests) {
  tcp::socket lSocket = Connect();
  const HttpAnswer lFirst = Exchange(lSocket, http::verb::get, "/env1/api/data/kStore/S1", "");
  const HttpAnswer lSecond = Exchange(lSocket, http::verb::get, "/env1/api/data/kStore/S2", "");
  ASSERT_FALSE(lSecond.error) << lSecond.error.message();
  EXPECT_EQ(nlohmann::json::parse(lFirst.body)["code"], "S1");
  EXPECT_EQ(nlohmann::json::parse(lSecond.body)["code"], "S2");
}

TEST_F(LoopbackTest, ServesConcurrentConnectionsAndJournalsEveryRequest) {
  constexpr int kThreads = 6;
  constexpr int kRequests = 10;
  // Sized before the threads start, and each thread writes only its own element, so no lock is
  // needed. The values are read after join.
  std::vector<int> lAnswered(kThreads, 0);
  std::vector<std::thread> lThreads;
  for (int t = 0; t < kThreads; ++t) {
    lThreads.emplace_back([&, t] {
      net::io_context lContext;
      tcp::socket lSocket(lContext);
      lSocket.connect(tcp::endpoint(net::ip::address_v4::loopback(), sProcess->Port()));
      for (int i = 0; i < kRequests; ++i) {
        if (Exchange(lSocket, http::verb::get, "/env1/api/data/kStore/S" + std::to_string(1 + i % 2), "").status == 200)
          ++lAnswered[t];
      }
    });
  }
  for (std::thread& lThread : lThreads) lThread.join();
  for (int t = 0; t < kThreads; ++t) EXPECT_EQ(lAnswered[t], kRequests) << "thread " << t;
  const auto lJournal = nlohmann::json::parse(Send(http::verb::get, "/_admin/journal", "", "").body);
  // 6 * 10 = 60 entries: the request for the journal does not count itself, and the reset after
  // the previous test emptied the list.
  EXPECT_EQ(lJournal.size(), static_cast<size_t>(kThreads * kRequests));
}

TEST_F(LoopbackTest, SurvivesARequestThatIsNotHttp) {
  {
    tcp::socket lSocket = Connect();
    net::write(lSocket, net::buffer(std::string("\x01\x02 garbage\r\n\r\n")));
    beast::flat_buffer lBuffer;
    http::response<http::string_body> lResponse;
    beast::error_code lError;
    http::read(lSocket, lBuffer, lResponse, lError);
    // Closing without an answer and answering 400 are both accepted; what counts is that the next
    // connection is served.
    if (!lError) {
      EXPECT_EQ(lResponse.result_int(), 400u);
    }
  }
  EXPECT_EQ(Send(http::verb::get, "/env1/api/data/kStore/S1", "").status, 200);
}

TEST_F(LoopbackTest, ReloadsItsDatasetAndKeepsTheOldOneWhenTheNewFails) {
  WriteFile("kExtra.json", R"j([{"id": "x-1", "code": "X1"}])j");
  // The new file is not seen until the next request asks for a reload.
  EXPECT_EQ(Send(http::verb::get, "/env1/api/data/kExtra/X1", "").status, 404);
  EXPECT_EQ(Send(http::verb::post, "/_admin/data", "").status, 200);
  EXPECT_EQ(Send(http::verb::get, "/env1/api/data/kExtra/X1", "").status, 200);

  const HttpAnswer lFailed = Send(http::verb::post, "/_admin/data", R"({"dir": "/nonexistent/platform-sim"})");
  EXPECT_EQ(lFailed.status, 400);
  EXPECT_EQ(Send(http::verb::get, "/env1/api/data/kExtra/X1", "").status, 200);
  // Puts the directory and the shared process back as they were, since the other tests of the
  // suite use both.
  std::filesystem::remove(sDirectory / "kExtra.json");
  EXPECT_EQ(Send(http::verb::post, "/_admin/data", "").status, 200);
}

TEST(PlatformSimProcess, EndsWithAMessageWhenItCannotStart) {
  struct Case {
    std::vector<std::string> arguments;
    int exitCode;
  };
  // 2 stands for arguments that cannot be used, 1 for a directory that cannot be loaded. A wrong
  // fault gives 2 even though --data is present.
  const Case kCases[] = {
      {{}, 2},
      {{"--data", "/nonexistent/platform-sim"}, 1},
      {{"--data", ".", "--fault", "sometimes"}, 2},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.arguments.empty() ? "no arguments" : c.arguments.back());
    SimProcess lProcess(c.arguments);
    EXPECT_EQ(lProcess.FirstLine(), "");
    EXPECT_EQ(lProcess.Wait(), c.exitCode);
  }
}

}  // namespace
}  // namespace promoe::sim
