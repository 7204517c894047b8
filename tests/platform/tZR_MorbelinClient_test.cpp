/*
 * Drives the platform client against a fake transport that hands out queued answers and records
 * the requests, so the client's whole path from arguments to address, headers and body, and from
 * answer to result, can be checked without a network. A fixture test fills the answer queue, makes
 * a call, then reads the return value, the last result code and message, and the recorded
 * requests. One client serves a whole test, so tables that vary settings set them again for each
 * row and tables that count requests clear the record first. Clusters take two calls in a row, the
 * second built from the first answer.
 */
#include "platform/tZR_MorbelinClient.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "base/tZR_LogWriter.h"
#include "platform/FakeHttpTransport.h"
#include "platform/QuoteViewText.h"
#include "platform/TempDirectory.h"

namespace promoe {
namespace {

constexpr const char* kServer = "https://platform.example.com";
constexpr const char* kToken = "SECRET-TOKEN-0123456789";

class MorbelinClientTest : public ::testing::Test {
 protected:
  // The log gets its own "log" directory under the temporary root, apart from "logfiles", so
  // DiagnosticFiles does not pick up the log writer's output.
  MorbelinClientTest() : fLog("client_test", (fRoot.Path() / "log").string(), 0, /*aDaily=*/true) {
    auto lTransport = std::make_unique<FakeHttpTransport>();
    // The raw pointer has to be taken before the move below, which leaves lTransport null. Tests
    // use it to queue answers and to read requests.
    fFake = lTransport.get();
    fClient = std::make_unique<tZR_MorbelinClient>(std::move(lTransport));
    fClient->SetServerURL(kServer);
    fClient->SetEnvironment("PROD");
    fClient->SetToken(kToken);
    fClient->SetLogger(&fLog);
    fClient->SetDiagnosticRoot(fRoot.Path().string());
  }

  // Every diagnostic file: its name and content.
  std::vector<std::pair<std::string, std::string>> DiagnosticFiles() const {
    std::vector<std::pair<std::string, std::string>> lFiles;
    const auto lDirectory = fRoot.Path() / "logfiles";
    // A missing directory means that nothing was written. Without this check the iterator below
    // would throw, and a test that expects no files could not say so.
    if (!std::filesystem::exists(lDirectory)) return lFiles;
    for (const auto& lEntry : std::filesystem::recursive_directory_iterator(lDirectory)) {
      if (!lEntry.is_regular_file()) continue;
      std::ifstream lFile(lEntry.path(), std::ios::binary);
      std::stringstream lContent;
      // Streaming an empty file sets the fail bit on lContent, but str() still gives an empty
      // string, so an empty file is listed with empty content.
      lContent << lFile.rdbuf();
      lFiles.emplace_back(lEntry.path().filename().string(), lContent.str());
    }
    return lFiles;
  }

  // The order of these members matters: fLog is built from fRoot's path, and destruction runs in
  // reverse, so the client goes before the logger it was given and the directory is removed last.
  TempDirectory fRoot;
  tZR_LogWriter fLog;
  // Does not own the transport, which was handed to fClient, so it must not be used once fClient
  // is reset or replaced.
  FakeHttpTransport* fFake = nullptr;
  std::unique_ptr<tZR_MorbelinClient> fClient;
};

// Get turns an answer into three things: the return value, a code and a message. The rows fix
// which source wins for each, the error object, the HTTP status or the transport.
TEST_F(MorbelinClientTest, GetEvaluatesTheAnswer) {
  struct Case {
    const char* name;
    HttpResponse answer;
    bool result;
    int32_t code;
    std::string message;
  };
  // An error object means failure even without a success flag: {"error":{"code":7}} gives false, 7
  // and "Unknown Error". An error without a code gives -1, while success false with no error at
  // all keeps the HTTP status 200 as its code and an empty message. Flag and error names are
  // accepted with a small or a capital first letter.
  const Case kCases[] = {
      {"success", FakeHttpTransport::Answer(200, R"({"success":true,"data":[]})"), true, 200, ""},
      {"capital Success", FakeHttpTransport::Answer(200, R"({"Success":true})"), true, 200, ""},
      {"neither flag nor error", FakeHttpTransport::Answer(200, R"({"data":{}})"), true, 200, ""},
      {"refused with code",
       FakeHttpTransport::Answer(200, R"({"success":false,"error":{"message":"Bad filter","code":42}})"), false, 42,
       "Bad filter"},
      {"refused without code", FakeHttpTransport::Answer(200, R"({"success":false,"Error":{"Message":"Boom"}})"), false,
       -1, "Boom"},
      {"error without message", FakeHttpTransport::Answer(200, R"({"error":{"code":7}})"), false, 7, "Unknown Error"},
      {"refused without error", FakeHttpTransport::Answer(200, R"({"success":false})"), false, 200, ""},
      {"status 404", FakeHttpTransport::Answer(404, "<html/>", "Not Found"), false, 404, "Not Found"},
      {"transport failure", FakeHttpTransport::Failure("Could not connect to server"), false, -1,
       "Could not connect to server"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    // Assigning replaces the queue, so nothing left from an earlier row can answer this call.
    fFake->fAnswers = {c.answer};
    EXPECT_EQ(fClient->Get("data", "kPromoCampaign", "C1", "", false, false, 1, true), c.result);
    EXPECT_EQ(fClient->LastResultCode(), c.code);
    EXPECT_EQ(fClient->LastResultMessage(), c.message);
    // After a transport failure there is no body from the server to compare with.
    if (!c.answer.TransportFailed()) {
      EXPECT_EQ(fClient->LastResponse(), c.answer.fBody);
    }
  }
}

TEST_F(MorbelinClientTest, GetMalformedBodyIsAnUnreadableAnswer) {
  // The body breaks off inside the word true, so it arrives with status 200 and yet cannot be
  // read. Get reports this as false with code -1, the same code as for a failed transport, and
  // does not throw.
  fFake->fAnswers = {FakeHttpTransport::Answer(200, R"({"success":tru)")};
  EXPECT_FALSE(fClient->Get("data", "kPromoCampaign", "C1", "", false, false, 1, true));
  EXPECT_EQ(fClient->LastResultCode(), -1);
  // Looks for one word, since the rest of the parser's message is not fixed here. The message is
  // printed when the word is missing.
  EXPECT_NE(fClient->LastResultMessage().find("parse"), std::string::npos) << fClient->LastResultMessage();
}

// A retry makes sense when no answer came. Once the server has answered, even with an error
// status, a repeat could run the same request twice.
TEST_F(MorbelinClientTest, GetRetriesOnlyTransportFailures) {
  struct Case {
    const char* name;
    std::vector<HttpResponse> answers;
    int32_t retries;
    bool result;
    size_t requests;
  };
  const auto lDown = FakeHttpTransport::Failure("Connection refused");
  const auto lOk = FakeHttpTransport::Answer(200, R"({"success":true})");
  // The number given is the total of attempts, not of extra ones: 3 with the connection down makes
  // three requests, and the fourth queued failure is there to reveal one too many. 0 still makes
  // one request, so the waiting success is not reached and the result is false.
  const Case kCases[] = {
      {"down every time", {lDown, lDown, lDown, lDown}, 3, false, 3},
      {"up at the second attempt", {lDown, lOk}, 3, true, 2},
      {"an error status is an answer", {FakeHttpTransport::Answer(500, "", "Internal Server Error"), lOk}, 3, false, 1},
      {"zero retries still tries once", {lDown, lOk}, 0, false, 1},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    // The fake keeps adding to its record, so without this the count would include the requests of
    // earlier rows.
    fFake->fRequests.clear();
    fFake->fAnswers.assign(c.answers.begin(), c.answers.end());
    EXPECT_EQ(fClient->Get("data", "kPromoCampaign", "C1", "", false, false, c.retries, true), c.result);
    EXPECT_EQ(fFake->fRequests.size(), c.requests);
  }
}

TEST_F(MorbelinClientTest, RestAddresses) {
  struct Case {
    const char* name;
    std::string server;
    std::string token;
    int32_t apiVersion;
    std::string service, parameter, id, filter;
    // useId adds showids=true and forceId adds forceid=true, in that order and after the filter.
    // writeFilter true encodes the filter as the value of a filter parameter; false takes the text
    // as a query that is already put together.
    bool useId, forceId, writeFilter;
    std::string url;
  };
  const std::string kFilter = "field(patentid.code) eq('P1')";
  // The environment stands in the path when there is a token and is left out without one, and
  // version 2 adds the segment V2.0. A filter value is encoded whole, so 'A+B&C=D' becomes
  // %27A%2BB%26C%3DD%27. A ready query keeps its & and = as separators: "a b=1&c=+" becomes
  // a%20b=1&c=%2B. A lone dot or double dot as a code is written as %2E or %2E%2E, because URL
  // handling would otherwise resolve it as a path step.
  const Case kCases[] = {
      {"definition by filter", kServer, kToken, 0, "data", "kPromoDefinition", "", kFilter, true, false, true,
       "https://platform.example.com/PROD/api/data/kPromoDefinition"
       "?filter=field%28patentid.code%29%20eq%28%27P1%27%29&showids=true"},
      {"campaign by code", kServer, kToken, 0, "data", "kPromoCampaign", "C 1", "", false, false, true,
       "https://platform.example.com/PROD/api/data/kPromoCampaign/C%201"},
      {"server with final slash", std::string(kServer) + "/", kToken, 0, "data", "kPromoCampaign", "C1", "", false,
       false, true, "https://platform.example.com/PROD/api/data/kPromoCampaign/C1"},
      {"without token", kServer, "", 0, "data", "kPromoCampaign", "C1", "", false, false, true,
       "https://platform.example.com/api/data/kPromoCampaign/C1"},
      {"version 2", kServer, kToken, 2, "data", "kPromoCampaign", "C1", "", false, false, true,
       "https://platform.example.com/PROD/V2.0/api/data/kPromoCampaign/C1"},
      {"no service", kServer, kToken, 0, "", "kPromoCampaign", "", "", true, true, true,
       "https://platform.example.com/PROD/api/kPromoCampaign?showids=true&forceid=true"},
      {"force id only", kServer, kToken, 0, "data", "kX", "", "", false, true, true,
       "https://platform.example.com/PROD/api/data/kX?forceid=true"},
      {"plus and ampersand stay data", kServer, kToken, 0, "data", "kX", "", "field(code) eq('A+B&C=D')", false, false,
       true, "https://platform.example.com/PROD/api/data/kX?filter=field%28code%29%20eq%28%27A%2BB%26C%3DD%27%29"},
      {"ready query", kServer, kToken, 0, "data", "kX", "", "a b=1&c=+", true, false, false,
       "https://platform.example.com/PROD/api/data/kX?a%20b=1&c=%2B&showids=true"},
      // A code names one record of its class: it stays one segment of the path whatever it holds.
      {"code with path steps", kServer, kToken, 0, "data", "kPromoCampaign", "../kStore/S001", "", false, false, true,
       "https://platform.example.com/PROD/api/data/kPromoCampaign/..%2FkStore%2FS001"},
      {"code that is a step up", kServer, kToken, 0, "data", "kPromoCampaign", "..", "", false, false, true,
       "https://platform.example.com/PROD/api/data/kPromoCampaign/%2E%2E"},
      {"code that is a dot", kServer, kToken, 0, "data", "kPromoCampaign", ".", "", false, false, true,
       "https://platform.example.com/PROD/api/data/kPromoCampaign/%2E"},
      {"code with a question mark and a hash", kServer, kToken, 0, "data", "kPromoCampaign", "C?x=1#y", "", false,
       false, true, "https://platform.example.com/PROD/api/data/kPromoCampaign/C%3Fx%3D1%23y"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    // Server, token and version stay in the client between calls, so each row sets all three, even
    // where it uses the usual values.
    fClient->SetServerURL(c.server);
    fClient->SetToken(c.token);
    fClient->SetApiVersion(c.apiVersion);
    fFake->fRequests.clear();
    fFake->fAnswers = {FakeHttpTransport::Answer(200, R"({"success":true})")};
    EXPECT_TRUE(fClient->Get(c.service, c.parameter, c.id, c.filter, c.useId, c.forceId, 1, c.writeFilter));
    // Stops the test here if nothing was sent, because the lines below read request 0.
    ASSERT_EQ(fFake->fRequests.size(), 1u);
    EXPECT_EQ(fFake->fRequests[0].fUrl, c.url);
    EXPECT_EQ(fFake->fRequests[0].fMethod, "GET");
    EXPECT_EQ(fFake->Header(0, "Authorization"), c.token.empty() ? "<none>" : "Bearer " + c.token);
    // A GET carries no body here, so it must not announce a content type.
    EXPECT_EQ(fFake->Header(0, "Content-Type"), "<none>");
  }
}

TEST_F(MorbelinClientTest, RequestsCarryTheTimeoutsAndCaFile) {
  fClient->SetTotalTimeout(std::chrono::milliseconds(1500));
  fClient->SetCaFile("/etc/promoe/platform-ca.pem");
  fFake->fAnswers = {FakeHttpTransport::Answer(200, R"({"success":true})")};
  std::string lData;
  ASSERT_TRUE(fClient->ExecService("Ping", "", "", lData, ""));
  // The test does not set the connect timeout, so ten seconds is the client's own default. The
  // total timeout of 1.5 seconds is shorter and must reach the transport unchanged.
  EXPECT_EQ(fFake->fRequests[0].fConnectTimeout, std::chrono::milliseconds(10000));
  EXPECT_EQ(fFake->fRequests[0].fTotalTimeout, std::chrono::milliseconds(1500));
  EXPECT_EQ(fFake->fRequests[0].fCaFile, "/etc/promoe/platform-ca.pem");
}

// ExecService reads answers by other rules than Get, so the two tables must not be merged. A
// refusal without a code gives 0 here and -1 there, and an error object becomes the message as
// JSON text instead of its message field.
TEST_F(MorbelinClientTest, ExecServiceEvaluatesTheAnswer) {
  struct Case {
    const char* name;
    HttpResponse answer;
    bool result;
    int32_t code;
    std::string message;
    std::string data;
  };
  // Put into lData before each call to tell a string left alone from one that was emptied: number
  // data gives "", while a failed call leaves this text standing.
  const char* kUnchanged = "caller's data";
  // Object data comes back as JSON text, string data without its quotes (T-1), and an answer
  // without data comes back as the whole body. With success false the presence of an error
  // decides: without one the call returns true with code 200 and does not touch the caller's
  // string.
  const Case kCases[] = {
      {"object data", FakeHttpTransport::Answer(200, R"({"success":true,"data":{"a":[1,2]}})"), true, 200, "",
       R"({"a":[1,2]})"},
      {"string data", FakeHttpTransport::Answer(200, R"({"success":true,"data":"T-1"})"), true, 200, "", "T-1"},
      {"number data", FakeHttpTransport::Answer(200, R"({"success":true,"data":5})"), true, 200, "", ""},
      {"no data", FakeHttpTransport::Answer(200, R"({"success":true,"n":1})"), true, 200, "",
       R"({"success":true,"n":1})"},
      {"refused with error object", FakeHttpTransport::Answer(200, R"({"success":false,"error":{"message":"no"}})"),
       false, 0, R"({"message":"no"})", kUnchanged},
      {"refused with error text", FakeHttpTransport::Answer(200, R"({"success":false,"error":"denied"})"), false, 0,
       "denied", kUnchanged},
      {"refused without error", FakeHttpTransport::Answer(200, R"({"success":false})"), true, 200, "", kUnchanged},
      {"status 500", FakeHttpTransport::Answer(500, "oops", "Internal Server Error"), false, 500,
       "Internal Server Error", kUnchanged},
      {"transport failure", FakeHttpTransport::Failure("Operation timed out"), false, -1, "Operation timed out",
       kUnchanged},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    fFake->fRequests.clear();
    fFake->fAnswers = {c.answer};
    std::string lData = kUnchanged;
    EXPECT_EQ(fClient->ExecService("IsInCluster", "classname(kStore) clusterid(7)", "{}", lData, "application/json"),
              c.result);
    EXPECT_EQ(fClient->LastResultCode(), c.code);
    EXPECT_EQ(fClient->LastResultMessage(), c.message);
    EXPECT_EQ(lData, c.data);
    // The status has to agree with the return value in every row, so callers may test either one.
    EXPECT_EQ(fClient->LastStatus(), c.result ? tZR_MorbelinCallStatus::vcs_ok : tZR_MorbelinCallStatus::vcs_error);
    ASSERT_EQ(fFake->fRequests.size(), 1u);
    EXPECT_EQ(fFake->fRequests[0].fMethod, "POST");
    // Command and parameters are joined by one space and encoded as a single value, so the
    // parentheses arrive as %28 and %29. The v2.0 in this path is there although the test sets no
    // API version.
    EXPECT_EQ(fFake->fRequests[0].fUrl,
              "https://platform.example.com/PROD/v2.0/execservice.vcmd"
              "?commands=IsInCluster%20classname%28kStore%29%20clusterid%287%29");
    EXPECT_EQ(fFake->fRequests[0].fBody, "{}");
    EXPECT_EQ(fFake->Header(0, "Content-Type"), "application/json");
    EXPECT_EQ(fFake->Header(0, "Authorization"), std::string("Bearer ") + kToken);
  }
}

// An answer with status 200 that is no JSON object with a boolean success throws, where Get
// returns false for a body it cannot parse. Callers of ExecService have to be ready for both a
// false result and an exception.
TEST_F(MorbelinClientTest, ExecServiceThrowsOnAnAnswerWithoutSuccess) {
  // The four bodies fail at different points: not JSON, an object without the flag, an array
  // instead of an object, and a flag that is a string instead of a boolean.
  for (const char* lBody : {"not json", R"({"data":1})", "[1]", R"({"success":"yes"})"}) {
    SCOPED_TRACE(lBody);
    fFake->fAnswers = {FakeHttpTransport::Answer(200, lBody)};
    std::string lData;
    EXPECT_THROW(fClient->ExecService("PROMOENGINE_GetRaffleTicket", "", "", lData, ""), std::runtime_error);
  }
}

TEST_F(MorbelinClientTest, ViewAnswers) {
  // The start of a data object, cut off after the columns. The row below that uses it adds the
  // records and the closing braces.
  const std::string kColumns = R"({"view":{"columns":[{"name":"code","vb_primitive":"string","vb_length":20}]},)";
  struct Case {
    const char* name;
    HttpResponse answer;
    bool result;
    int32_t code;
    size_t rows;
  };
  // Columns may sit under "view", as in the first row, or directly in data, as in the second. A
  // column type that is not supported, a refusal and a body that is not JSON all give code 0 and
  // no exception, while an HTTP error keeps its status as the code.
  const Case kCases[] = {
      {"two rows",
       FakeHttpTransport::Answer(
           200, R"({"success":true,"data":)" + kColumns + R"("records":[{"code":"A"},{"code":"B"}]}})"),
       true, 200, 2},
      {"unsupported column",
       FakeHttpTransport::Answer(200, R"({"success":true,"data":{"columns":[{"name":"x",)"
                                      R"("vb_primitive":"blob"}],"records":[]}})"),
       false, 0, 0},
      {"refused", FakeHttpTransport::Answer(200, R"({"success":false,"error":{"message":"syntax"}})"), false, 0, 0},
      {"not json", FakeHttpTransport::Answer(200, "<html>"), false, 0, 0},
      {"status 503", FakeHttpTransport::Answer(503, "", "Service Unavailable"), false, 503, 0},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    fFake->fRequests.clear();
    fFake->fAnswers = {c.answer};
    std::unique_ptr<ViewTable> lTable;
    EXPECT_EQ(fClient->ProcessCustomView("view name(v) class(kStore)", lTable, true), c.result);
    EXPECT_EQ(fClient->LastResultCode(), c.code);
    // The table pointer is set exactly when the call succeeds, so a failed call leaves it null.
    EXPECT_EQ(lTable != nullptr, c.result);
    if (lTable) {
      EXPECT_EQ(lTable->RecordCount(), c.rows);
    }
    ASSERT_EQ(fFake->fRequests.size(), 1u);
    // The view text travels in the body and the address carries just the options. The last
    // argument turns up as smart(true), and the record limit of 1000000 is added by the client.
    EXPECT_EQ(fFake->fRequests[0].fUrl,
              "https://platform.example.com/PROD/v2.0/execservice.vcmd"
              "?commands=processcustomview%20maxrecord%281000000%29%20smart%28true%29");
    EXPECT_EQ(fFake->fRequests[0].fBody, "view name(v) class(kStore)");
  }
  // Checked apart from the table because of its message: a view refusal gives the plain text
  // "syntax", where ExecService would give the whole error object as JSON.
  fFake->fAnswers = {FakeHttpTransport::Answer(200, R"({"success":false,"error":{"message":"syntax"}})")};
  std::unique_ptr<ViewTable> lTable;
  EXPECT_FALSE(fClient->ProcessCustomView("view", lTable, false));
  EXPECT_EQ(fClient->LastResultMessage(), "syntax");
}

TEST(QuoteViewText, DoublesSingleQuotes) {
  struct Case {
    const char* in;
    const char* out;
  };
  // Each quote is doubled on its own, so two quotes become four: text that is already quoted is
  // not recognised, and quoting it a second time would change its value. In the last row the quote
  // no longer ends the literal, so the rest of the code stays text and does not become a
  // condition.
  const Case kCases[] = {{"plain", "plain"},
                         {"O'Neil", "O''Neil"},
                         {"''", "''''"},
                         {"", ""},
                         {"x') or(field(1) eq(1", "x'') or(field(1) eq(1"}};
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.in);
    EXPECT_EQ(QuoteViewText(c.in), c.out);
  }
}

// The codes take two views. The first reads the cluster's id, type and filter by its code, and the
// second is built from that record and reads the objects.
TEST_F(MorbelinClientTest, ClusterObjectsCodesFollowTheClusterKind) {
  // Ends at "records": so that each row can add its own array. The "}}" appended in the loop
  // closes data and the answer.
  const std::string kClusterColumns =
      R"({"success":true,"data":{"view":{"columns":[{"name":"id","vb_primitive":"string"},)"
      R"({"name":"type","vb_primitive":"string"},{"name":"filter","vb_primitive":"text"}]},"records":)";
  const std::string kCodes = R"({"success":true,"data":{"records":[{"Code":"S1"},{"Code":"S2"}]}})";
  struct Case {
    const char* name;
    std::string className;
    std::string clusterRow;
    std::string objectsView;
  };
  // A list cluster is read through its entries by parentid, and its id is quoted: X'1 becomes
  // X''1. A filter cluster is read from the class itself, and its filter goes in as it is, because
  // it is already view text and doubling its quotes would break it. The raw strings with the
  // delimiter j are needed since the filter contains )" and would end a plain raw string early.
  const Case kCases[] = {
      {"list cluster", "kStore", R"([{"id":"X'1","type":"List","filter":""}])",
       "view name(vkkStore_Objs) class(kStore_C_ObjectList_L) filter(field(parentid) eq('X''1'))\r\n"
       "viewcolumn name(Id) reference(childid)\r\nviewcolumn name(Code) reference(childid.Code)"},
      {"filter cluster", "kProduct", R"j([{"id":"9","type":"Filter","filter":"field(brand) eq('Acme')"}])j",
       "view name(vkkProduct_Objs) class(kProduct) filter(field(brand) eq('Acme'))\r\n"
       "viewcolumn name(Id) reference(Id)\r\nviewcolumn name(Code) reference(Code)"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    fFake->fRequests.clear();
    // The order counts: the first answer serves the cluster lookup, the second the objects view.
    fFake->fAnswers = {FakeHttpTransport::Answer(200, kClusterColumns + c.clusterRow + "}}"),
                       FakeHttpTransport::Answer(200, kCodes)};
    std::vector<std::string> lCodes;
    ASSERT_TRUE(fClient->GetClusterObjectsCode(c.className, "O'Neil's", lCodes, false));
    EXPECT_EQ(lCodes, (std::vector<std::string>{"S1", "S2"}));
    ASSERT_EQ(fFake->fRequests.size(), 2u);
    // The cluster code is quoted as well, so O'Neil's appears as O''Neil''s in the filter.
    EXPECT_EQ(fFake->fRequests[0].fBody, "view name(vk" + c.className + "_Cluster) class(" + c.className +
                                             "_C) filter(field(code) eq('O''Neil''s'))\r\n"
                                             "viewcolumn name(id) reference(id)\r\n"
                                             "viewcolumn name(type) reference(decode(filtertype))\r\n"
                                             "viewcolumn name(filter) reference(filter)");
    // The lookup asks for a single record from position 0, in contrast to the large limit of a
    // custom view.
    EXPECT_NE(fFake->fRequests[0].fUrl.find("maxrecord%281%29%20Start%280%29"), std::string::npos);
    EXPECT_EQ(fFake->fRequests[1].fBody, c.objectsView);
  }
}

TEST_F(MorbelinClientTest, ClusterObjectsTableAddsOneColumnPerProperty) {
  struct Case {
    const char* name;
    // One type is written "list" here and "List" in the codes test, and both must lead to the list
    // form of the view.
    const char* clusterRecord;
    std::string objectsView;
  };
  // A list cluster's rows are list entries that lead to the object; a filter cluster's rows are the objects.
  const Case kCases[] = {
      {"list cluster", R"({"id":"5","type":"list","filter":""})",
       "view name(vkkStore_Objs) class(kStore_C_ObjectList_L) filter(field(parentid) eq('5'))\r\n"
       "viewcolumn name(Id) reference(childid)\r\n"
       "viewcolumn name(Code) reference(childid.Code)\r\n"
       "viewcolumn name(Address_City) reference(childid.Address.City)"},
      {"filter cluster", R"j({"id":"6","type":"Filter","filter":"field(web) eq('no')"})j",
       "view name(vkkStore_Objs) class(kStore) filter(field(web) eq('no'))\r\n"
       "viewcolumn name(Id) reference(Id)\r\n"
       "viewcolumn name(Code) reference(Code)\r\n"
       "viewcolumn name(Address_City) reference(Address.City)"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    fFake->fRequests.clear();
    fFake->fAnswers = {
        FakeHttpTransport::Answer(200,
                                  R"({"success":true,"data":{"columns":[{"name":"id","vb_primitive":"string"},)"
                                  R"({"name":"type","vb_primitive":"string"},{"name":"filter","vb_primitive":"text"}],)"
                                  R"("records":[)" +
                                      std::string(c.clusterRecord) + "]}}"),
        FakeHttpTransport::Answer(200, R"({"success":true,"data":{"columns":[{"name":"Id","vb_primitive":"string"}],)"
                                       R"("records":[{"Id":"p1"}]}})")};
    std::unique_ptr<ViewTable> lTable;
    // A dot cannot stay in the column name, so Address.City becomes the column Address_City while
    // its reference keeps the dot. For a list cluster the reference also gets childid. in front:
    // childid.Address.City. The Id column comes first without being asked for.
    ASSERT_TRUE(fClient->GetClusterObjects("kStore", "ALL", {"Code", "Address.City"}, lTable, false));
    EXPECT_EQ(lTable->AsString("Id"), "p1");
    ASSERT_EQ(fFake->fRequests.size(), 2u);
    EXPECT_EQ(fFake->fRequests[1].fBody, c.objectsView);
  }
}

TEST_F(MorbelinClientTest, UnknownClusterIsAFailureNotTheWholeClass) {
  // The answer is a success with no records, so the failure has to come from the client noticing
  // that there is no cluster.
  fFake->fAnswers = {FakeHttpTransport::Answer(
      200, R"({"success":true,"data":{"columns":[{"name":"type","vb_primitive":"string"}],"records":[]}})")};
  std::vector<std::string> lCodes;
  EXPECT_FALSE(fClient->GetClusterObjectsCode("kStore", "GONE", lCodes, false));
  // One request shows that the client stopped after the lookup. An objects view without a cluster
  // to limit it could return every store.
  EXPECT_EQ(fFake->fRequests.size(), 1u);
  EXPECT_TRUE(lCodes.empty());
}

// A cluster record that lacks a column its kind needs is a refusal with the column named, not an exception
// out of the client; a list cluster needs no filter.
TEST_F(MorbelinClientTest, ClusterRecordWithoutAColumnOfItsKindIsRefused) {
  struct Case {
    const char* name;
    std::string columns;
    std::string record;
    std::string missing;
  };
  // The type is needed first, since it decides what else is required. The list row lacks the
  // filter column as well, yet the message has to name 'id'.
  const Case kCases[] = {
      {"no type", R"({"name":"id","vb_primitive":"string"})", R"({"id":"5"})", "'type'"},
      {"list without id", R"({"name":"type","vb_primitive":"string"})", R"({"type":"List"})", "'id'"},
      {"filter without filter", R"({"name":"id","vb_primitive":"string"},{"name":"type","vb_primitive":"string"})",
       R"({"id":"5","type":"Filter"})", "'filter'"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    fFake->fRequests.clear();
    fFake->fAnswers = {FakeHttpTransport::Answer(
        200, R"({"success":true,"data":{"columns":[)" + c.columns + R"(],"records":[)" + c.record + "]}}")};
    std::vector<std::string> lCodes;
    // Starts as true so that the false expected below can come from nothing but the call.
    bool lAnswered = true;
    ASSERT_NO_THROW(lAnswered = fClient->GetClusterObjectsCode("kStore", "ALL", lCodes, false));
    EXPECT_FALSE(lAnswered);
    EXPECT_EQ(fClient->LastResultCode(), 0);
    EXPECT_NE(fClient->LastResultMessage().find(c.missing), std::string::npos) << fClient->LastResultMessage();
    // The refusal comes before the objects view is sent, so no half-built view reaches the server.
    EXPECT_EQ(fFake->fRequests.size(), 1u);
  }
}

TEST_F(MorbelinClientTest, SystemInfo) {
  fFake->fAnswers = {FakeHttpTransport::Answer(
      200, R"({"success":true,"data":{"logEnabled":true,"exceptionlogEnabled":false,"incrementalsearchCount":25,)"
           R"("websocketurl":"ws://p:81/ws","websocketsecureurl":"wss://p/ws","environmenttype":"prod",)"
           R"("defaultlocale":"fr-FR"}})")};
  ASSERT_TRUE(fClient->GetSystemInfo());
  EXPECT_EQ(fClient->SystemInfo().fWebSocketSecureURL, "wss://p/ws");
  EXPECT_EQ(fClient->SystemInfo().fWebSocketURL, "ws://p:81/ws");
  EXPECT_EQ(fClient->SystemInfo().fIncrementalSearchCount, 25);
  // The command is followed by a space even when it has no parameters, which leaves %20 at the end
  // of the address.
  EXPECT_EQ(fFake->fRequests[0].fUrl,
            "https://platform.example.com/PROD/v2.0/execservice.vcmd?commands=GetSystemInfo%20");

  // The answer is a success but lacks the other settings. This ends in an exception, not in false,
  // and the test leaves its type open.
  fFake->fAnswers = {FakeHttpTransport::Answer(200, R"({"success":true,"data":{"websocketurl":"ws://p"}})")};
  EXPECT_ANY_THROW(fClient->GetSystemInfo());
}

TEST_F(MorbelinClientTest, LoginChecksTheEnvironment) {
  struct Case {
    const char* name;
    std::string answer;
    bool result;
    std::string message;
  };
  // Cut off before the environment name, so that each row can supply the name and the list. The
  // login part itself is accepted in all rows that use it.
  const std::string kLogin = R"({"root":{"login":{"statusCode":"200","statusDescription":"OK","Authorization":"sid",)"
                             R"("userName":"Ann"},"environment":{"environmentName":)";
  // The client wants PROD. It is enough that PROD is in the list or is the current environment,
  // even with an empty list. In the third row the server accepts the user, but the login still
  // fails because PROD is in neither place.
  const Case kCases[] = {
      {"listed", kLogin + R"("TEST","environmentList":[{"envName":"TEST"},{"envName":"PROD"}]}}})", true, "OK"},
      {"current", kLogin + R"("PROD","environmentList":[]}}})", true, "OK"},
      {"missing", kLogin + R"("TEST","environmentList":[{"envName":"TEST"}]}}})", false, "Environment not found"},
      {"refused", R"({"root":{"login":{"statusCode":"401","statusDescription":"Wrong password"}}})", false,
       "Wrong password"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    fFake->fRequests.clear();
    fFake->fAnswers = {FakeHttpTransport::Answer(200, c.answer)};
    fClient->SetUserName("ann");
    fClient->SetUserPassword("pa&ss");
    // Both callbacks count into one variable, so 2 means that begin and end were each reported, on
    // a refused login too. They hold a reference to this local, so each round must install new
    // ones before it calls Login.
    int lEvents = 0;
    fClient->OnBeginLogin = [&lEvents] { ++lEvents; };
    fClient->OnEndLogin = [&lEvents] { ++lEvents; };
    EXPECT_EQ(fClient->Login(), c.result);
    EXPECT_EQ(fClient->LastResultMessage(), c.message);
    EXPECT_EQ(fClient->Session().fLogged, c.result);
    EXPECT_EQ(lEvents, 2);
    ASSERT_EQ(fFake->fRequests.size(), 1u);
    // The login address has no environment segment although a token is set. The environment goes
    // into the form body instead.
    EXPECT_EQ(fFake->fRequests[0].fUrl, "https://platform.example.com/execlogin.vcmd");
    // The & of the password is sent as %26, otherwise the server would read pa as the password and
    // ss as another field.
    EXPECT_EQ(fFake->fRequests[0].fBody,
              "v_username=ann&v_password=pa%26ss&v_keepmeloggedin=no&v_environmentname=PROD");
  }
}

// Sends the token and the password through every place where they could be written down: a server
// message, a transport error, a payload, answer data and the login form.
TEST_F(MorbelinClientTest, SecretsNeverReachDiagnosticFilesOrMessages) {
  fClient->SetLogEnabled(true);
  fClient->SetLogDirectory("PromoEngine");
  fClient->SetUserName("ann");
  fClient->SetUserPassword("pa55word!");
  const std::string kEcho = std::string("token ") + kToken + " expired";
  // The answers are used up in this order by Get, Ping, Echo and Login. The second is a transport
  // failure, so a repeat by ExecService would take the answer meant for Echo.
  fFake->fAnswers = {
      FakeHttpTransport::Answer(200, R"({"success":false,"error":{"message":")" + kEcho + R"(","code":401}})"),
      FakeHttpTransport::Failure("refused for " + std::string(kToken)),
      FakeHttpTransport::Answer(200, R"({"success":true,"data":")" + std::string(kToken) + R"("})"),
      FakeHttpTransport::Answer(200,
                                R"({"root":{"login":{"statusCode":"200"},"environment":{"environmentName":"PROD"}}})"),
  };
  EXPECT_FALSE(fClient->Get("data", "kPromoCampaign", "C1", "", false, false, 1, true));
  // The token is shortened to its first four characters and an ellipsis, and the text around it
  // stays readable.
  EXPECT_EQ(fClient->LastResultMessage(), "token SECR\u2026 expired");
  std::string lData;
  EXPECT_FALSE(fClient->ExecService("Ping", "", std::string("payload ") + kToken, lData, ""));
  EXPECT_EQ(fClient->LastResultMessage().find(kToken), std::string::npos);
  EXPECT_TRUE(fClient->ExecService("Echo", "", "", lData, ""));
  EXPECT_EQ(lData, kToken);  // data handed to the caller stays whole
  EXPECT_TRUE(fClient->Login());

  const auto lFiles = DiagnosticFiles();
  // Seven fits four requests and three answers, since Ping got none. The check also keeps the loop
  // below from passing because there was nothing to look at.
  ASSERT_GE(lFiles.size(), 7u);
  // The loop proves that secrets are absent, which empty files would satisfy too. These two flags
  // prove that the masked text and the login request were really written.
  bool lMaskedSeen = false;
  bool lLoginRequestSeen = false;
  for (const auto& [lName, lContent] : lFiles) {
    SCOPED_TRACE(lName);
    // File names are checked as well, because they are built from parts of the call.
    EXPECT_EQ(lName.find(kToken), std::string::npos);
    EXPECT_EQ(lContent.find(kToken), std::string::npos);
    EXPECT_EQ(lContent.find("pa55word"), std::string::npos);
    lMaskedSeen = lMaskedSeen || lContent.find("SECR\u2026") != std::string::npos;
    if (lName.find("_execLogin__Request_.log") != std::string::npos) {
      lLoginRequestSeen = true;
      EXPECT_NE(lContent.find("v_password=********"), std::string::npos);
    }
  }
  EXPECT_TRUE(lMaskedSeen);
  EXPECT_TRUE(lLoginRequestSeen);
}

TEST_F(MorbelinClientTest, DiagnosticFilesOnlyWhenSwitchedOn) {
  fFake->fAnswers = {FakeHttpTransport::Answer(200, R"({"success":true})")};
  ASSERT_TRUE(fClient->Get("data", "kPromoCampaign", "C1", "", false, false, 1, true));
  // Logging has not been switched on yet, so a successful call must leave no file behind.
  EXPECT_TRUE(DiagnosticFiles().empty());

  fClient->SetLogEnabled(true);
  fFake->fAnswers = {FakeHttpTransport::Answer(200, R"({"success":true})")};
  ASSERT_TRUE(fClient->Get("data/x", "kPromoCampaign", "A/B", "", false, false, 1, true));
  std::vector<std::string> lSuffixes;
  // The part before the first underscore is not fixed, so it is cut off before comparing. The
  // slash in data/x becomes an underscore and the one in the code A/B a hyphen; left in, either
  // would name a subdirectory.
  for (const auto& [lName, lContent] : DiagnosticFiles()) lSuffixes.push_back(lName.substr(lName.find('_') + 1));
  // Directory iteration has no guaranteed order, so the names are sorted before they are compared.
  std::sort(lSuffixes.begin(), lSuffixes.end());
  EXPECT_EQ(lSuffixes, (std::vector<std::string>{"Get_Request_data_x_kPromoCampaign_A-B.log",
                                                 "Get_Response_data_x_kPromoCampaign_A-B.log"}));
}

}  // namespace
}  // namespace promoe
