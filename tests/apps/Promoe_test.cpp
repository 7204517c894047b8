/*
 * Runs the promoe program as a child process and checks its exit code, both output streams and the
 * files it leaves. The first groups need no platform: they pass bad arguments, Parameters files or
 * baskets and expect a refusal before OPEN. PromoeSampleChainTest adds a simulator process and a
 * work directory that all runs of one test share, so the cache files left by a first run let later
 * ones start while the platform is faulty or stopped. Several tables of cases depend on that
 * order. The last tests change copies of the sample data to provoke particular findings.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <nlohmann/json.hpp>
#include <pugixml.hpp>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "CommandRun.h"
#include "platform/TempDirectory.h"
#include "support/PlatformSimProcess.h"
#include "support/SourceDirectory.h"

namespace promoe::test {
namespace {

namespace fs = std::filesystem;

// The stream is a temporary, so the file is flushed and closed when the statement ends, before a
// child process reads it. An existing file is replaced, which lets table cases reuse one name.
void WriteText(const fs::path& aPath, const std::string& aText) { std::ofstream(aPath, std::ios::binary) << aText; }

fs::path Examples() { return SourceDirectory() / "examples"; }

// A Parameters file with the keys of examples/params.xml; aExtra goes inside Parameters, a key of aDrop is left out.
std::string Parameters(const std::string& aHost, const std::string& aExtra = "", const std::string& aDrop = "") {
  // The file is changed as text, not parsed and written again, so what is not replaced keeps the
  // line and column it has in examples/params.xml. The refusal tests compare such positions, for
  // example 10:6.
  std::string lText = test::ReadAll(Examples() / "params.xml");
  lText = std::regex_replace(lText, std::regex("<MorbelinHost>[^<]*</MorbelinHost>"),
                             "<MorbelinHost>" + aHost + "</MorbelinHost>");
  lText = std::regex_replace(lText, std::regex("<MorbelinBearer>[^<]*</MorbelinBearer>"),
                             "<MorbelinBearer>sim-token</MorbelinBearer>");
  // The leading white space in the pattern takes the line break and indent before the element with
  // it, so a dropped key leaves no empty line and the keys after it move up by one.
  if (!aDrop.empty()) lText = std::regex_replace(lText, std::regex("\\s*<" + aDrop + ">[^<]*</" + aDrop + ">"), "");
  // aExtra lands just before the closing tag, so it moves none of the keys above it. It is used as
  // a regex replacement text, in which a $ would begin a group reference.
  return std::regex_replace(lText, std::regex("</Parameters>"), aExtra + "</Parameters>");
}

// The directory holds neither p.xml nor basket.xml, so each expected refusal has to come from the
// arguments themselves or from a directory option, not from reading those files.
TEST(PromoeHelpTest, HelpGoesToStdoutWithExitZeroAndUsageErrorsToStderrWithTwo) {
  // fOnStdout picks the stream that must contain fText; the other stream must then be empty.
  struct Case {
    std::vector<std::string> fArguments;
    int fExitCode;
    bool fOnStdout;
    std::string fText;
  };
  // Exit code 0 goes with stdout and 2 with stderr in every row. fText is only a part of the
  // output, but where it holds a line break, as for '--parms', it also pins that the usage follows
  // directly after the message.
  const Case kCases[] = {
      {{"--help"}, 0, true, "usage: promoe version"},
      {{"-h"}, 0, true, "promoe COMMAND --help"},
      {{"apply", "--help"}, 0, true, "usage: promoe apply --params FILE"},
      {{"session", "--help"}, 0, true, "usage: promoe session"},
      {{"customer-promos", "--help"}, 0, true, "usage: promoe customer-promos"},
      {{"customer-prices", "--help"}, 0, true, "usage: promoe customer-prices"},
      {{"loaded-data", "--help"}, 0, true, "usage: promoe loaded-data"},
      {{"check", "--help"}, 0, true, "usage: promoe check [--date yyyy-mm-dd] DIR"},
      {{"version", "--help"}, 0, true, "usage: promoe version"},
      {{"--version"}, 0, true, "Version "},
      {{}, 2, false, "usage: promoe version"},
      {{"frobnicate"}, 2, false, "unknown command 'frobnicate'"},
      {{"apply", "basket.xml"}, 2, false, "usage: promoe apply"},
      {{"apply", "--params", "p.xml", "--bogus", "basket.xml"}, 2, false, "usage: promoe apply"},
      {{"check"}, 2, false, "usage: promoe check"},
      {{"apply", "--parms", "p.xml", "basket.xml"},
       2,
       false,
       "promoe apply: unknown option '--parms'\nusage: promoe apply"},
      {{"explain", "--params", "p.xml", "--format", "xml", "basket.xml"},
       2,
       false,
       "promoe explain: --format: 'xml' is none of text, json"},
      {{"apply", "--params", "p.xml", "--summary", "--format", "json", "basket.xml"},
       2,
       false,
       "promoe apply: unknown option '--format'"},
      {{"apply", "--params", "p.xml", "--workdir", "wrok", "basket.xml"},
       2,
       false,
       "promoe apply: --workdir: 'wrok' is no directory (--create makes it)"},
      {{"apply", "--params", "p.xml", "--out", "answres", "basket.xml"},
       2,
       false,
       "promoe apply: --out: 'answres' is no directory (--create makes it)"},
      {{"loaded-data", "--params"}, 2, false, "promoe loaded-data: --params needs a value"},
      {{"apply", "--params", "p.xml"}, 2, false, "promoe apply: no basket named"},
      {{"apply", "basket.xml"}, 2, false, "promoe apply: --params FILE is missing"},
      {{"check", "--date", "2026-13-01", "dir"},
       2,
       false,
       "promoe check: --date: '2026-13-01' is not a day as yyyy-mm-dd"},
      {{"explain", "--params", "p.xml", "--date", "Christmas", "basket.xml"},
       2,
       false,
       "promoe explain: --date: 'Christmas' is not a date (2026-12-24) or date and time (2026-12-24T18:30:00)"},
      {{"apply", "--params", "p.xml", "--customer", "LC-1", "basket.xml"},
       2,
       false,
       "promoe apply: unknown option '--customer'"},
      {{"serve", "--params", "p.xml", "--port", "70000"},
       2,
       false,
       "promoe serve: --port: '70000' is not a port number (0-65535)"},
      {{"serve", "--params", "p.xml", "--port", "-1"},
       2,
       false,
       "promoe serve: --port: '-1' is not a port number (0-65535)"},
      {{"serve", "--params", "p.xml", "--port"}, 2, false, "promoe serve: --port needs a value"},
      {{"apply", "--params", "p.xml", "--port", "8080", "basket.xml"},
       2,
       false,
       "promoe apply: unknown option '--port'"},
  };
  // One directory serves all cases, so the checks after the loop see whatever any of the runs left
  // behind.
  TempDirectory lDirectory;
  for (const Case& lCase : kCases) {
    SCOPED_TRACE(::testing::PrintToString(lCase.fArguments));
    const CommandRun lRun = RunCommand(PromoeProgram(), lCase.fArguments, lDirectory.Path());
    EXPECT_EQ(lRun.fExitCode, lCase.fExitCode);
    EXPECT_NE((lCase.fOnStdout ? lRun.fOut : lRun.fErr).find(lCase.fText), std::string::npos) << lRun.fOut << lRun.fErr;
    // An error text on stdout would end up in the data of a script that reads it, and help on
    // stderr would be lost to a pipe; the unused stream has to stay empty.
    EXPECT_EQ(lCase.fOnStdout ? lRun.fErr : lRun.fOut, "");
  }
  // The misspelt --workdir and --out names were refused without --create, so the refusal must not
  // have made the directories on its way.
  EXPECT_FALSE(fs::exists(lDirectory.Path() / "wrok"));
  EXPECT_FALSE(fs::exists(lDirectory.Path() / "answres"));
}

// PROMOE_SIM has to be set in the environment of the test run: its value is used as the path of
// the simulator program.
TEST(PromoeHelpTest, PlatformSimHelp) {
  TempDirectory lDirectory;
  const CommandRun lRun = RunCommand(std::getenv("PROMOE_SIM"), {"--help"}, lDirectory.Path());
  EXPECT_EQ(lRun.fExitCode, 0);
  EXPECT_TRUE(lRun.fOut.starts_with("usage: platform-sim --data DIR")) << lRun.fOut;
}

// A bad Parameters file is refused before OPEN, naming the file, the place and the key.
TEST(PromoeParametersTest, ARefusalNamesTheKey) {
  struct Case {
    std::string fParameters;
    std::string fMessage;
  };
  // The patterns carry the values of examples/params.xml, such as 30 days, 600 s and trace full.
  // If the example changes, a pattern matches nothing, the file stays valid and the row fails for
  // want of a refusal. Places are line:column counted from 1 and point at the element's name: in
  // <Driver/> the name begins at 1:2, after the bracket. The value 2147483647 still fits a 32-bit
  // integer, so that row tests an upper limit and not the number parser.
  const Case kCases[] = {
      {Parameters("http://127.0.0.1:9", "", "NrRetry"),
       "params.xml: Parameters key NrRetry is missing (extra attempts"},
      {Parameters("http://127.0.0.1:9", "", "Store"), "params.xml: Parameters key Store is missing"},
      {std::regex_replace(Parameters("http://127.0.0.1:9"), std::regex("<NrPastDaysLoaded>30<"),
                          "<NrPastDaysLoaded>thirty<"),
       "params.xml:10:6: NrPastDaysLoaded: 'thirty' is not a valid integer value"},
      {std::regex_replace(Parameters("http://127.0.0.1:9"), std::regex("<NrRetry>[0-9]+<"), "<NrRetry>2147483647<"),
       "params.xml:11:6: NrRetry: '2147483647' is too large"},
      {std::regex_replace(Parameters("http://127.0.0.1:9"), std::regex("<LoadConfigTimeoutSec>600<"),
                          "<LoadConfigTimeoutSec>0<"),
       "LoadConfigTimeoutSec: '0' must be at least 1"},
      {std::regex_replace(Parameters("http://127.0.0.1:9"), std::regex("<EngineTrace>full<"), "<EngineTrace>verbose<"),
       ": EngineTrace 'verbose' is not one of full, decisions, off"},
      {std::regex_replace(Parameters("http://127.0.0.1:9"), std::regex("S001;S002;S003"), "S001;S002;S001"),
       "Store: 'S001' is listed twice"},
      {"<Driver>\n  <Parameters>\n    <Store>S001</Parameters>\n</Driver>\n", "params.xml:3:"},
      {"<Driver/>", "params.xml:1:2: no Parameters element under <Driver>"},
  };
  TempDirectory lDirectory;
  for (const Case& lCase : kCases) {
    SCOPED_TRACE(lCase.fMessage);
    // Each case overwrites the same params.xml, because the expected messages begin with that
    // name.
    WriteText(lDirectory.Path() / "params.xml", lCase.fParameters);
    const CommandRun lRun = RunCommand(PromoeProgram(), {"loaded-data", "--params", "params.xml"}, lDirectory.Path());
    EXPECT_EQ(lRun.fExitCode, 1);
    EXPECT_NE(lRun.fErr.find(lCase.fMessage), std::string::npos) << lRun.fErr;
    // The missing LogFiles directory is the sign that OPEN was not reached. All cases share the
    // directory, so a case that did reach it would make the later ones fail here too.
    EXPECT_FALSE(fs::exists(lDirectory.Path() / "LogFiles")) << "OPEN was called";
  }
}

// A basket the library cannot take is told before OPEN, with the reason, the place and the line's Id.
TEST(PromoeBasketTest, ABasketIsReadBeforeOpen) {
  const std::string lGrocery = test::ReadAll(Examples() / "baskets/grocery.xml");
  // fFile is both the name written to disk and the argument given to the program, which is why the
  // messages start with it.
  struct Case {
    std::string fFile;
    std::string fText;  // none: the file does not exist
    std::string fMessage;
  };
  const Case kCases[] = {
      {"missing.xml", "", "missing.xml: cannot be read: No such file or directory"},
      {"broken.xml", "<PromoDocument>\n  <Header>\n</PromoDocument>\n", "broken.xml:3:"},
      {"other.xml", "<Transaction/>", "other.xml:1:2: no PromoDocument element (the root is <Transaction>)"},
      {"six.xml", std::regex_replace(lGrocery, std::regex("<Quantity>6</Quantity>"), "<Quantity>six</Quantity>"),
       "six.xml:18:6: line 1: Error in processing node Quantity as currency: 'six' is not a valid decimal number"},
      {"price.xml",
       std::regex_replace(lGrocery, std::regex("<UnitBasePrice>7.95</UnitBasePrice>"),
                          "<UnitBasePrice>7,95</UnitBasePrice>"),
       ": line 4: Error in processing node UnitBasePrice as currency: '7,95' is not a valid decimal number"},
  };
  TempDirectory lDirectory;
  // The Parameters file itself is valid, so the refusal can only be due to the basket. Its address
  // is not expected to be contacted.
  WriteText(lDirectory.Path() / "params.xml", Parameters("http://127.0.0.1:9"));
  for (const Case& lCase : kCases) {
    SCOPED_TRACE(lCase.fFile);
    // The row without a text writes no file, and the name then leads to the 'cannot be read'
    // message.
    if (!lCase.fText.empty()) WriteText(lDirectory.Path() / lCase.fFile, lCase.fText);
    // Both commands read baskets, and both have to refuse with the same message and exit code.
    for (const char* lCommand : {"apply", "explain"}) {
      const CommandRun lRun =
          RunCommand(PromoeProgram(), {lCommand, "--params", "params.xml", lCase.fFile}, lDirectory.Path());
      EXPECT_EQ(lRun.fExitCode, 1);
      EXPECT_NE(lRun.fErr.find(lCase.fMessage), std::string::npos) << lRun.fErr;
      EXPECT_FALSE(fs::exists(lDirectory.Path() / "LogFiles")) << "OPEN was called";
    }
  }
}

// The sample chain on the simulator, a Parameters file pointing at it, and a working directory.
class PromoeSampleChainTest : public ::testing::Test {
 protected:
  // The address is known only once fSim has been constructed, so params.xml is written in the
  // body. UnknownKey is there for the warning that StderrSaysWhereTheCatalogueCameFrom looks for.
  // The work directory is made here because Promoe passes --workdir without --create, and a
  // directory that does not exist would be refused.
  PromoeSampleChainTest() : fSim(Examples() / "platform") {
    WriteText(fDirectory.Path() / "params.xml", Parameters(fSim.Url(), "<UnknownKey>1</UnknownKey>"));
    fs::create_directories(fDirectory.Path() / "work");
  }

  // The common options go in right after the command name, so aArguments must hold at least the
  // command. For example {"apply", "b.xml"} runs as apply --params params.xml --workdir work
  // b.xml. The list is taken by value, so a caller can extend its own list and run again.
  CommandRun Promoe(std::vector<std::string> aArguments) {
    aArguments.insert(aArguments.begin() + 1, {"--params", "params.xml", "--workdir", "work"});
    return RunCommand(PromoeProgram(), aArguments, fDirectory.Path());
  }

  static std::vector<std::string> Baskets() {
    std::vector<std::string> lBaskets;
    for (const auto& lEntry : fs::directory_iterator(Examples() / "baskets"))
      lBaskets.push_back(lEntry.path().string());
    // A directory iterator gives the entries in no set order. Sorting makes the runs repeatable,
    // and the golden explain.txt, the index of grocery.xml and the order of the answers all depend
    // on it.
    std::sort(lBaskets.begin(), lBaskets.end());
    return lBaskets;
  }

  // gtest builds a new fixture for each test, so cache files and simulator faults last from run to
  // run inside one test but do not reach the next.
  TempDirectory fDirectory;
  PlatformSimChildProcess fSim;
};

// The summaries of the sample baskets, compared whole with the hand-checked texts of tests/apps/golden.
TEST_F(PromoeSampleChainTest, SummariesOfTheSampleBaskets) {
  // With --out each basket gets a file of its own, and --create makes the summaries directory,
  // which does not exist yet.
  std::vector<std::string> lArguments{"apply", "--summary", "--create", "--out", "summaries"};
  for (const std::string& lBasket : Baskets()) lArguments.push_back(lBasket);
  const CommandRun lRun = Promoe(lArguments);
  EXPECT_EQ(lRun.fExitCode, 0) << lRun.fErr;
  for (const std::string& lBasket : Baskets()) {
    // The file is named after the basket without its extension: grocery.xml gives
    // grocery.summary.txt, and the golden text has the same name.
    const std::string lName = fs::path(lBasket).stem().string() + ".summary.txt";
    SCOPED_TRACE(lName);
    EXPECT_EQ(test::ReadAll(fDirectory.Path() / "summaries" / lName),
              test::ReadAll(SourceDirectory() / "tests/apps/golden" / lName));
  }
}

// Why each promotion of the store did or did not apply to the sample baskets, against a hand-checked text.
TEST_F(PromoeSampleChainTest, ExplanationsOfTheSampleBaskets) {
  std::vector<std::string> lArguments{"explain"};
  for (const std::string& lBasket : Baskets()) lArguments.push_back(lBasket);
  const CommandRun lRun = Promoe(lArguments);
  EXPECT_EQ(lRun.fExitCode, 0) << lRun.fErr;
  // The full stdout is compared, so a change in wording, column width or basket order needs the
  // golden text to be checked by hand again.
  EXPECT_EQ(lRun.fOut, test::ReadAll(SourceDirectory() / "tests/apps/golden/explain.txt"));

  // The format option is added to the list of the first run, so the JSON covers the same baskets
  // in the same order. This second run may start from the cache files that the first one left.
  lArguments.insert(lArguments.begin() + 1, {"--format", "json"});
  const CommandRun lJson = Promoe(lArguments);
  ASSERT_EQ(lJson.fExitCode, 0) << lJson.fErr;
  const nlohmann::json lBaskets = nlohmann::json::parse(lJson.fOut);
  // The size is asserted before indexing, because reading past the end of a const JSON array is
  // undefined.
  ASSERT_EQ(lBaskets.size(), Baskets().size());
  // The baskets are in sorted order, which puts grocery.xml second, after apparel_with_coupon.xml.
  const nlohmann::json& lGrocery = lBaskets[1];
  EXPECT_EQ(lGrocery["basket"], "grocery.xml");
  EXPECT_EQ(lGrocery["store"], "S001");
  size_t lApplied = 0;
  for (const nlohmann::json& lPromotion : lGrocery["promotions"]) {
    // The comparison adds 1 for an applied promotion and 0 for another outcome.
    lApplied += lPromotion["outcome"] == "applied";
    // A promotion that was stopped must name the rule that stopped it; for the other outcomes the
    // rule is not checked.
    if (lPromotion["outcome"] == "stopped") {
      EXPECT_NE(lPromotion["rule"], "") << lPromotion;
    }
  }
  // Without this an empty list of promotions would pass the loop above unnoticed.
  EXPECT_GT(lApplied, 0u);
  ASSERT_EQ(lGrocery["notes"].size(), 1u);
  EXPECT_NE(lGrocery["notes"][0].get<std::string>().find("lists promotion COFFEE-2FOR"), std::string::npos);
}

// What if the basket were on another day, or for another card: the evaluation says so and follows.
TEST_F(PromoeSampleChainTest, ExplainWhatIfAnotherDayOrCustomer) {
  const std::string lBasket = (Examples() / "baskets/grocery.xml").string();
  struct Case {
    std::vector<std::string> fWhatIf;
    std::string fHeading;
    std::string fOutcome;  // a row of the table that only the what-if gives
  };
  // A date without a time keeps the basket's own time of day: 2100-06-01 is shown as
  // 2100-06-01T10:42:17.000. With a time given, that time is used and shown as 08:00:00, without
  // milliseconds. Both days lie far beyond the campaign's dates, so the same promotion is inactive
  // in both rows. The customer row changes only the card and expects a cluster the new customer is
  // not in.
  const Case kCases[] = {
      {{"--date", "2100-06-01"},
       ", as on 2100-06-01T10:42:17.000 ==",
       "OIL-3FOR2             CMP-GROCERY       inactive: Document DateTime out of Campaign date ranges"},
      {{"--date", "2100-06-01T08:00:00"},
       ", as on 2100-06-01T08:00:00 ==",
       "OIL-3FOR2             CMP-GROCERY       inactive: Document DateTime out of Campaign date ranges"},
      {{"--customer", "LC-0000042"},
       ", for loyalty customer LC-0000042 ==",
       "loyalty customer LC-0000042 is not in cluster GOLD"},
  };
  for (const Case& lCase : kCases) {
    SCOPED_TRACE(lCase.fHeading);
    std::vector<std::string> lArguments{"explain"};
    lArguments.insert(lArguments.end(), lCase.fWhatIf.begin(), lCase.fWhatIf.end());
    lArguments.push_back(lBasket);
    const CommandRun lRun = Promoe(lArguments);
    EXPECT_EQ(lRun.fExitCode, 0) << lRun.fErr;
    // fHeading is the end of the heading line, so the text also proves that the transaction and
    // store are still those of the basket.
    EXPECT_NE(lRun.fOut.find("== grocery.xml: transaction S001-T0042-000187, store S001" + lCase.fHeading),
              std::string::npos)
        << lRun.fOut;
    EXPECT_NE(lRun.fOut.find(lCase.fOutcome), std::string::npos) << lRun.fOut;
  }
}

// Started from cache files with the platform down, a price-list promotion gets no price: the explanation
// names the failed look-up and what the platform client said.
TEST_F(PromoeSampleChainTest, ExplainNamesAFailedPlatformLookUp) {
  const std::string lBasket = (Examples() / "baskets/grocery.xml").string();
  // This run loads the catalogue from the platform and leaves the cache files. Were it to fail,
  // the next run would have nothing to start from once the simulator is stopped, hence the assert.
  ASSERT_EQ(Promoe({"apply", lBasket}).fExitCode, 0);
  fSim.Stop();
  // Else the push channel's cached address is tried until its connect timeout, which is not this test's matter.
  fs::remove(fDirectory.Path() / "work/PEFilesCacheStaticInfo/kWSSManager_Url.txt");
  const CommandRun lRun = Promoe({"explain", lBasket});
  EXPECT_EQ(lRun.fExitCode, 0) << lRun.fErr;
  EXPECT_TRUE(std::regex_search(
      lRun.fOut, std::regex("MEMBER-PRICES +CMP-LOYALTY +triggers met, but the platform's price look-up failed "
                            "\\(.*127\\.0\\.0\\.1.*\\): no price, so it gave nothing\n")))
      << lRun.fOut;
  EXPECT_NE(lRun.fOut.find("\nNote: a platform look-up failed during the evaluation: "), std::string::npos)
      << lRun.fOut;
}

// Started from the cache files, a basket whose look-ups the platform cannot answer is answered all the
// same, with a warning naming the basket, the look-ups and the client's message.
TEST_F(PromoeSampleChainTest, ApplyWarnsOfAFailedPlatformLookUp) {
  const std::string lGrocery = (Examples() / "baskets/grocery.xml").string();
  // As above, a good first run provides the cache files from which the runs with a faulty platform
  // start.
  ASSERT_EQ(Promoe({"apply", lGrocery}).fExitCode, 0);
  struct Case {
    std::string fName;
    std::function<void(PlatformSimChildProcess&)> fFault;
    std::string fWarning;  // a regular expression; empty: no warning
  };
  // The three products of the basket that are priced in PG-MEMBER, in the order the warning lists
  // them. The text goes into regular expressions unescaped, so it must stay free of characters
  // with a meaning there.
  const std::string kPrices =
      "price of 100231 in PG-MEMBER, price of 100877 in PG-MEMBER, price of 204410 in PG-MEMBER";
  // Faults on kProduct hit only the price look-ups, so those rows can pin the list in the brackets
  // exactly. With the connections closed or the platform stopped other look-ups may fail as well,
  // and the patterns allow more text before the prices. The stopping row has to be the last, since
  // no later case could use the simulator.
  const Case kCases[] = {
      {"platform up", [](PlatformSimChildProcess&) {}, ""},
      {"prices refused", [](PlatformSimChildProcess& aSim) { aSim.Fault("status500", "kProduct"); },
       "warning: " + lGrocery + ": transaction S001-T0042-000187: platform look-ups failed \\(" + kPrices +
           "\\): Internal Server Error; the answer may differ from one with the platform up\n"},
      {"prices unreadable", [](PlatformSimChildProcess& aSim) { aSim.Fault("malformed", "kProduct"); },
       "warning: " + lGrocery + ": transaction S001-T0042-000187: platform look-ups failed \\(" + kPrices +
           "\\): [^\n]+\n"},
      {"connections closed", [](PlatformSimChildProcess& aSim) { aSim.Fault("down"); },
       "platform look-ups failed \\([^\n]*membership of customer 'LC-0004711' in cluster kloyaltycustomerc-gold[^\n]*" +
           kPrices + "\\): "},
      {"platform stopped",
       [&](PlatformSimChildProcess& aSim) {
         aSim.Stop();
         // Else CLOSE waits for the push channel's connect timeout to its cached address.
         fs::remove(fDirectory.Path() / "work/PEFilesCacheStaticInfo/kWSSManager_Url.txt");
       },
       "platform look-ups failed \\([^\n]*" + kPrices +
           "\\): [^\n]*127\\.0\\.0\\.1[^\n]*; the answer may differ from one with "
           "the platform up\n"},
  };
  for (const Case& lCase : kCases) {
    SCOPED_TRACE(lCase.fName);
    lCase.fFault(fSim);
    // The same basket is given twice in one run, so a warning is due for each of the two answers.
    const CommandRun lRun = Promoe({"apply", "--summary", lGrocery, lGrocery});
    EXPECT_EQ(lRun.fExitCode, 0) << lRun.fErr;
    // The case without a fault is the counterpart of the others: it proves that MEMBER-PRICES does
    // appear in the summary when prices can be had, which gives its absence below a meaning. No
    // fault was set, so skipping the reset does no harm.
    if (lCase.fWarning.empty()) {
      EXPECT_EQ(lRun.fErr.find("look-ups failed"), std::string::npos) << lRun.fErr;
      EXPECT_NE(lRun.fOut.find("MEMBER-PRICES"), std::string::npos) << lRun.fOut;
      continue;
    }
    // After a connection failure, the second basket's look-ups come while look-ups are paused.
    const std::regex lWarning(lCase.fWarning);
    // The distance from the first match to the end iterator is the number of matches.
    const auto lWarnings =
        std::distance(std::sregex_iterator(lRun.fErr.begin(), lRun.fErr.end(), lWarning), std::sregex_iterator());
    EXPECT_EQ(lWarnings, 2) << lRun.fErr;
    // The run still succeeds with exit code 0, but a promotion without prices gives nothing and so
    // is missing from the summary.
    EXPECT_EQ(lRun.fOut.find("MEMBER-PRICES"), std::string::npos) << lRun.fOut;
    // After the last case the simulator no longer runs, so there is nothing to reset.
    if (fSim.Running()) fSim.Reset();
  }
}

// A campaign that ended before the basket's day is not in the catalogue nor in its cache files: the platform
// is asked, and when it cannot answer the explanation is given all the same, with one warning for all baskets.
TEST_F(PromoeSampleChainTest, ExplainListsThePromotionsOfEndedCampaigns) {
  // The time limit goes down from 5 s to 1 s so that the delay of 3000 ms in the table exceeds it;
  // the expected message then speaks of 1000 milliseconds. This replaces the params.xml written by
  // the fixture.
  WriteText(fDirectory.Path() / "params.xml",
            std::regex_replace(Parameters(fSim.Url()), std::regex("<LookupTimeoutSec>5<"), "<LookupTimeoutSec>1<"));
  // Two baskets are explained in one run, so a row found once per basket is counted twice while a
  // warning given per run is counted once.
  const std::vector<std::string> kExplain{"explain", "--date", "2026-09-15",
                                          (Examples() / "baskets/grocery.xml").string(),
                                          (Examples() / "baskets/apparel_with_coupon.xml").string()};
  // The campaign ended on 2026-08-31, 15 days before the --date of these runs, and therefore has
  // to be asked for separately.
  const std::regex kEnded("\n +200  SUMMER-LAGER +CMP-SUMMER26 +not loaded: campaign ended on 2026-08-31\n");
  const std::regex kWarning(
      "warning: explain: ended campaigns could not be asked for, so their promotions are not listed: ");
  struct Case {
    std::string fName;
    std::function<void(PlatformSimChildProcess&)> fFault;
    std::ptrdiff_t fEnded;  // rows of SUMMER-LAGER, one per basket when the platform answers
    std::string fSaid;      // what the warning goes on with; empty: no warning
  };
  // 'platform up' has to come first: its run loads the catalogue and leaves the cache files from
  // which the later runs start. The two refused views are different steps of asking for ended
  // campaigns, and a failure of either one has to lose the rows and give the warning. Stopping the
  // simulator comes last because no later case could use it.
  const Case kCases[] = {
      {"platform up", [](PlatformSimChildProcess&) {}, 2, ""},
      {"link view refused", [](PlatformSimChildProcess& aSim) { aSim.Fault("status500", "kPromoLink"); }, 0,
       "Internal Server Error"},
      {"cluster view refused", [](PlatformSimChildProcess& aSim) { aSim.Fault("status500", "kStore_C"); }, 0,
       "Internal Server Error"},
      {"answer later than LookupTimeoutSec",
       [](PlatformSimChildProcess& aSim) { aSim.Fault("delay", "kPromoLink", 3000); }, 0,
       "timed out after 1000 milliseconds"},
      {"platform stopped",
       [&](PlatformSimChildProcess& aSim) {
         aSim.Stop();
         fs::remove(fDirectory.Path() / "work/PEFilesCacheStaticInfo/kWSSManager_Url.txt");
       },
       0, "127.0.0.1"},
  };
  for (const Case& lCase : kCases) {
    SCOPED_TRACE(lCase.fName);
    lCase.fFault(fSim);
    const CommandRun lRun = Promoe(kExplain);
    EXPECT_EQ(lRun.fExitCode, 0) << lRun.fErr;
    const auto lCount = [](const std::string& aText, const std::regex& aPattern) {
      return std::distance(std::sregex_iterator(aText.begin(), aText.end(), aPattern), std::sregex_iterator());
    };
    EXPECT_EQ(lCount(lRun.fOut, kEnded), lCase.fEnded) << lRun.fOut;
    // A disabled promotion is listed for both baskets in every case, even with the platform
    // stopped, so a failed question costs only the rows of ended campaigns.
    EXPECT_EQ(lCount(lRun.fOut, std::regex("DISABLED-SOAP +CMP-HOUSEHOLD +not loaded: disabled")), 2) << lRun.fOut;
    // fSaid does double duty: when empty, no warning may appear; otherwise exactly one is expected
    // and must go on with that text.
    EXPECT_EQ(lCount(lRun.fErr, kWarning), lCase.fSaid.empty() ? 0 : 1) << lRun.fErr;
    if (!lCase.fSaid.empty()) {
      EXPECT_NE(lRun.fErr.find(lCase.fSaid), std::string::npos) << lRun.fErr;
    }
    if (fSim.Running()) fSim.Reset();
  }
}

// With LoadOldCampaigns a catalogue holds the campaigns ended at most NrPastDaysLoaded (30) days before, so
// only one that ended earlier is told as ended.
TEST_F(PromoeSampleChainTest, ExplainWithOldCampaignsTellsOnlyThoseEndedEarlier) {
  // Only LoadOldCampaigns changes; the limit of 30 days is the value in examples/params.xml.
  WriteText(fDirectory.Path() / "params.xml",
            std::regex_replace(Parameters(fSim.Url()), std::regex("<LoadOldCampaigns>0<"), "<LoadOldCampaigns>1<"));
  struct Case {
    std::string fDate;
    bool fTold;
  };
  // The campaign ended on 2026-08-31. 2026-09-15 is 15 days later, within the 30, so it is not
  // told as ended; 2026-10-15 is 45 days later, beyond them, so it is.
  const Case kCases[] = {{"2026-09-15", false}, {"2026-10-15", true}};
  for (const Case& lCase : kCases) {
    SCOPED_TRACE(lCase.fDate);
    const CommandRun lRun = Promoe({"explain", "--date", lCase.fDate, (Examples() / "baskets/grocery.xml").string()});
    EXPECT_EQ(lRun.fExitCode, 0) << lRun.fErr;
    const std::regex lEnded("SUMMER-LAGER +CMP-SUMMER26 +not loaded: campaign ended on 2026-08-31\n");
    EXPECT_EQ(std::regex_search(lRun.fOut, lEnded), lCase.fTold) << lRun.fOut;
    // The platform is up in both cases, so a missing row must not be due to a failed question.
    EXPECT_EQ(lRun.fErr.find("warning: explain:"), std::string::npos) << lRun.fErr;
  }
}

// Three runs share one work directory. The first finds no cache files and loads from the platform,
// the second starts from the files the first left, and --fresh removes them, so the third has to
// go back to the platform.
TEST_F(PromoeSampleChainTest, StderrSaysWhereTheCatalogueCameFrom) {
  const std::string lBasket = (Examples() / "baskets/grocery.xml").string();
  const CommandRun lFirst = Promoe({"apply", lBasket});
  // The fixture put UnknownKey into the Parameters file; it is only warned about and does not stop
  // OPEN.
  EXPECT_NE(lFirst.fErr.find("warning: params.xml:"), std::string::npos) << lFirst.fErr;
  EXPECT_NE(lFirst.fErr.find("unknown Parameters key UnknownKey (OPEN ignores it)"), std::string::npos) << lFirst.fErr;
  EXPECT_NE(lFirst.fErr.find("catalogue: from the platform at " + fSim.Url()), std::string::npos) << lFirst.fErr;
  const CommandRun lSecond = Promoe({"apply", lBasket});
  EXPECT_NE(
      lSecond.fErr.find("catalogue: from the cache files in " + (fDirectory.Path() / "work/PEFilesCache").string()),
      std::string::npos)
      << lSecond.fErr;
  const CommandRun lFresh = Promoe({"apply", "--fresh", lBasket});
  EXPECT_NE(lFresh.fErr.find("fresh start: cache files removed"), std::string::npos) << lFresh.fErr;
  EXPECT_NE(lFresh.fErr.find("catalogue: from the platform at "), std::string::npos) << lFresh.fErr;
  // Each count has to begin with 1 to 9, so a catalogue without definitions, campaigns or clusters
  // does not pass. All three runs print this line, wherever the catalogue came from.
  const std::regex lSummary(
      "\ncatalogue: [1-9][0-9]* definitions, [1-9][0-9]* campaigns, [1-9][0-9]* clusters, opened in [0-9]+\\.[0-9] "
      "s\n");
  for (const CommandRun* lRun : {&lFirst, &lSecond, &lFresh})
    EXPECT_TRUE(std::regex_search(lRun->fErr, lSummary)) << lRun->fErr;
}

// A load that takes seconds tells how far it is, about every second.
TEST_F(PromoeSampleChainTest, ALongLoadTellsItsProgress) {
  // A delay of 60 ms hardly shows in one answer, but about 17 of them one after another pass the
  // first second, when the progress line with '1 s' is due.
  fSim.Fault("delay", "kPromoDefinition", 60);
  const CommandRun lRun = Promoe({"apply", (Examples() / "baskets/grocery.xml").string()});
  EXPECT_EQ(lRun.fExitCode, 0) << lRun.fErr;
  EXPECT_TRUE(
      std::regex_search(lRun.fErr, std::regex("\nloading the catalogue: [0-9]+ of [1-9][0-9]* definitions, 1 s\n")))
      << lRun.fErr;
}

// The report indented, one element a line, and its summary counting what the report lists.
TEST_F(PromoeSampleChainTest, LoadedDataIndentedOrSummed) {
  const CommandRun lReport = Promoe({"loaded-data"});
  ASSERT_EQ(lReport.fExitCode, 0) << lReport.fErr;
  EXPECT_TRUE(lReport.fOut.starts_with("<LoadedDataDocument>\n  <Header>\n")) << lReport.fOut.substr(0, 200);
  // Counts the places where aLine occurs. The texts given start with a line break and four spaces,
  // so only elements at that depth count and deeper ones of the same name do not. The result is
  // text because it is joined into the expected summary.
  const auto lCount = [&](const std::string& aLine) {
    size_t lFound = 0;
    for (size_t lAt = lReport.fOut.find(aLine); lAt != std::string::npos; lAt = lReport.fOut.find(aLine, lAt + 1))
      ++lFound;
    return std::to_string(lFound);
  };
  // A report without definitions would agree with a summary of '0 definitions', so at least one is
  // required first.
  EXPECT_NE(lCount("\n    <PromoDefinition>"), "0");
  const CommandRun lSummary = Promoe({"loaded-data", "--summary"});
  ASSERT_EQ(lSummary.fExitCode, 0) << lSummary.fErr;
  // The first line is cut off and checked in parts below; the rest must match exactly. Were there
  // no line break, npos + 1 would be 0 and the full text would be compared.
  EXPECT_EQ(lSummary.fOut.substr(lSummary.fOut.find('\n') + 1),
            "stores: S001 (PG-RETAIL) S002 (PG-RETAIL) S003 (PG-RETAIL)\n" + lCount("\n    <Link>") + " links, " +
                lCount("\n    <Campaign>") + " campaigns, " + lCount("\n    <PromoDefinition>") + " definitions\n");
  EXPECT_TRUE(lSummary.fOut.starts_with("loaded 20")) << lSummary.fOut;
  EXPECT_NE(lSummary.fOut.find(" from " + fSim.Url() + " (environment demo)\n"), std::string::npos) << lSummary.fOut;
}

// Without --out the answers of several baskets are wrapped in a single Answers element, since XML
// allows only one root. With --out each answer is a document of its own, with PromoDocument as its
// root.
TEST_F(PromoeSampleChainTest, SeveralXmlAnswersMakeOneDocumentOrOneFileEach) {
  std::vector<std::string> lArguments{"apply"};
  for (const std::string& lBasket : Baskets()) lArguments.push_back(lBasket);
  const CommandRun lRun = Promoe(lArguments);
  ASSERT_EQ(lRun.fExitCode, 0) << lRun.fErr;
  pugi::xml_document lXml;
  ASSERT_TRUE(lXml.load_string(lRun.fOut.c_str())) << lRun.fOut;
  const pugi::xml_node lRoot = lXml.document_element();
  EXPECT_STREQ(lRoot.name(), "Answers");
  size_t lCount = 0;
  for (const pugi::xml_node lAnswer : lRoot.children("Answer")) {
    // The answers have to come in the order of the arguments, and the attribute repeats the path
    // just as it was given.
    EXPECT_EQ(lAnswer.attribute("Basket").value(), Baskets()[lCount]);
    // In pugixml a missing child is an empty node on which child can still be called, so a missing
    // PromoDocument fails the check without a crash.
    EXPECT_TRUE(lAnswer.child("PromoDocument").child("Lines")) << lAnswer.attribute("Basket").value();
    ++lCount;
  }
  EXPECT_EQ(lCount, Baskets().size());

  // The options go in after the command and before the baskets. The answers directory is new,
  // hence --create.
  lArguments.insert(lArguments.begin() + 1, {"--create", "--out", "answers"});
  const CommandRun lFiles = Promoe(lArguments);
  ASSERT_EQ(lFiles.fExitCode, 0) << lFiles.fErr;
  for (const std::string& lBasket : Baskets()) {
    // For grocery.xml this is answers/grocery.answer.xml, and stdout must name that file.
    const fs::path lFile = fDirectory.Path() / "answers" / (fs::path(lBasket).stem().string() + ".answer.xml");
    EXPECT_NE(lFiles.fOut.find(lFile.string()), std::string::npos) << lFiles.fOut;
    pugi::xml_document lAnswer;
    EXPECT_TRUE(lAnswer.load_file(lFile.c_str())) << lFile;
    EXPECT_STREQ(lAnswer.document_element().name(), "PromoDocument");
    // xmllint has to be installed at this path. With --noout it prints no document, and its exit
    // code is 0 only when the file is valid against the schema.
    const CommandRun lValid =
        RunCommand("/usr/bin/xmllint",
                   {"--noout", "--schema", (SourceDirectory() / "docs/PromoDocument.xsd").string(), lFile.string()},
                   fDirectory.Path());
    EXPECT_EQ(lValid.fExitCode, 0) << lValid.fErr;
  }
}

TEST_F(PromoeSampleChainTest, BasketsThatCannotBeEvaluatedAsMeantSaySo) {
  std::string lBasket = test::ReadAll(Examples() / "baskets/grocery.xml");
  // The file lies in the directory the program runs in, so it is named without a path below. S999
  // is missing from the Store list S001;S002;S003.
  WriteText(fDirectory.Path() / "other-store.xml",
            std::regex_replace(lBasket, std::regex("<Store>S001</Store>"), "<Store>S999</Store>"));
  const CommandRun lRun = Promoe({"apply", "--summary", "other-store.xml"});
  EXPECT_EQ(lRun.fExitCode, 1);
  EXPECT_NE(lRun.fErr.find("other-store.xml: store 'S999' is not served by this catalogue (Store: S001;S002;S003)"),
            std::string::npos)
      << lRun.fErr;
  // The basket is evaluated and its summary printed all the same; the unserved store shows in the
  // message on stderr and in exit code 1.
  EXPECT_NE(lRun.fOut.find("transaction S001-T0042-000187, store S999"), std::string::npos) << lRun.fOut;
}

TEST_F(PromoeSampleChainTest, AFailedOpenPrintsTheReasonsOfTheInstanceLog) {
  // The simulator is stopped before the first run, so the work directory holds no cache files and
  // OPEN has neither source to load from.
  fSim.Stop();
  const CommandRun lRun = Promoe({"loaded-data"});
  EXPECT_EQ(lRun.fExitCode, 1);
  EXPECT_NE(lRun.fErr.find("OPEN failed: <Handle></Handle><Error>True</Error><ErrorText>LoadConfig Error</ErrorText>"),
            std::string::npos)
      << lRun.fErr;
  EXPECT_NE(
      lRun.fErr.find("The instance log (" + (fDirectory.Path() / "work/LogFiles/PromoEngine").string() + ") says:"),
      std::string::npos)
      << lRun.fErr;
  // Lines quoted from the log are indented by two spaces. Both the first failed attempt and the
  // final failure have to be among them.
  EXPECT_NE(lRun.fErr.find("\n  LoadLinks Attempt 1 : "), std::string::npos) << lRun.fErr;
  EXPECT_NE(lRun.fErr.find("\n  ***** Load Config FAILED"), std::string::npos) << lRun.fErr;
}

// A product trigger that names no cluster is met by no line: the explanation says so rather than "any product".
TEST(PromoeExplainTest, AProductTriggerWithoutClusterIsExplainedAsMetByNoLine) {
  TempDirectory lDirectory;
  // The sample data is copied because it is about to be changed, and the other tests read the
  // original.
  fs::copy(Examples() / "platform", lDirectory.Path() / "platform", fs::copy_options::recursive);
  const fs::path lDefinitions = lDirectory.Path() / "platform/kPromoDefinition.json";
  nlohmann::json lRecords = nlohmann::json::parse(test::ReadAll(lDefinitions));
  // Only the first trigger of FRESH-EACH-050 loses its cluster code; the other definitions keep
  // theirs.
  for (nlohmann::json& lDefinition : lRecords)
    if (lDefinition["code"] == "FRESH-EACH-050") lDefinition["triggers"][0]["productcluster_code"] = "";
  WriteText(lDefinitions, lRecords.dump(1));
  // The simulator is started on the copy only after the changed file has been written, so the
  // change is there whenever it reads its data.
  const PlatformSimChildProcess lSim(lDirectory.Path() / "platform");
  WriteText(lDirectory.Path() / "params.xml", Parameters(lSim.Url()));
  const CommandRun lRun =
      RunCommand(PromoeProgram(), {"explain", "--params", "params.xml", (Examples() / "baskets/grocery.xml").string()},
                 lDirectory.Path());
  EXPECT_EQ(lRun.fExitCode, 0) << lRun.fErr;
  EXPECT_NE(
      lRun.fOut.find("FRESH-EACH-050        CMP-FRESH         trigger 1 (OnProductQuantity) not met: needs quantity 3 "
                     "of a product cluster it does not name (no line can meet it)"),
      std::string::npos)
      << lRun.fOut;
}

// The check command reads the directories of data files itself, so no simulator and no Parameters
// file are needed.
TEST(PromoeCheckTest, ExitStatusTellsWhetherTheCatalogueHasErrors) {
  TempDirectory lDirectory;
  fs::copy(Examples() / "platform", lDirectory.Path() / "good", fs::copy_options::recursive);
  fs::copy(Examples() / "platform", lDirectory.Path() / "bad", fs::copy_options::recursive);
  const fs::path lDefinitions = lDirectory.Path() / "bad/kPromoDefinition.json";
  // Only the first occurrence is misspelt, which is what makes '1 error' below an exact count.
  WriteText(lDefinitions, std::regex_replace(test::ReadAll(lDefinitions), std::regex("\"onproductquantity\""),
                                             "\"onproductquantiy\"", std::regex_constants::format_first_only));
  const CommandRun lGood = RunCommand(PromoeProgram(), {"check", "--date", "2026-06-01", "good"}, lDirectory.Path());
  EXPECT_EQ(lGood.fExitCode, 0) << lGood.fOut;
  EXPECT_EQ(lGood.fOut, "good: 0 errors, 0 warnings\n");
  // One directory with errors is enough for exit code 1, even though the good one is checked in
  // the same run.
  const CommandRun lBad =
      RunCommand(PromoeProgram(), {"check", "--date", "2026-06-01", "good", "bad"}, lDirectory.Path());
  EXPECT_EQ(lBad.fExitCode, 1);
  // The message names the file, the definition and the trigger, and also tells which type the
  // misspelt text is read as.
  EXPECT_NE(lBad.fOut.find(
                "error: kPromoDefinition.json: definition OIL-3FOR2: triggers[0].type: 'onproductquantiy' is not a "
                "tkPromoTriggerType text; it reads as OnProductQuantity"),
            std::string::npos)
      << lBad.fOut;
  EXPECT_NE(lBad.fOut.find("bad: 1 error, 0 warnings\n"), std::string::npos) << lBad.fOut;
  // A directory that does not exist is reported on stderr, unlike the findings above, which go to
  // stdout.
  const CommandRun lNone = RunCommand(PromoeProgram(), {"check", "nowhere"}, lDirectory.Path());
  EXPECT_EQ(lNone.fExitCode, 1);
  EXPECT_NE(lNone.fErr.find("nowhere: no kPromoLink.json"), std::string::npos) << lNone.fErr;
}

}  // namespace
}  // namespace promoe::test
