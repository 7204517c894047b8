/*
 * Checks CheckCatalogue by planting faults in sound data and comparing the findings, formatted as
 * text lines, with the expected ones. It works on two kinds of directory: a copy of the sample
 * dataset under examples/platform, changed through the fixture, and a cache directory written file
 * by file inside the test. The comparison covers the number of findings, their order and the start
 * of each line, so an unexpected extra finding fails a test just as a lacking one does. A check of
 * the unfaulted data backs the dataset tests and the cluster file test, so that what they report
 * can be put down to the plant.
 */
#include "CatalogueCheck.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "platform/TempDirectory.h"
#include "support/SourceDirectory.h"

namespace promoe::check {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// Compares findings as formatted text, so that a failed assertion prints the messages themselves
// and an expected empty result shows what was found instead.
std::vector<std::string> Lines(const Findings& aFindings) {
  std::vector<std::string> lLines;
  for (const Finding& lFinding : aFindings) lLines.push_back(FormatFinding(lFinding));
  return lLines;
}

// Each finding line begins with the expected text, in order: the enumeration messages end with the list of
// every text, which the reference page test already pins.
void ExpectFindings(const Findings& aFindings, const std::vector<std::string>& aExpected) {
  const std::vector<std::string> lLines = Lines(aFindings);
  // The sizes must agree before the loop below indexes lLines by aExpected. ASSERT_EQ returns only
  // from this helper, not from the calling test, so a table-driven test still goes on to its next
  // row after a mismatch.
  ASSERT_EQ(lLines.size(), aExpected.size()) << ::testing::PrintToString(lLines);
  // Only the start is compared, so an expected text may stop early, but it must still be long
  // enough to tell the finding from its neighbours. The match is literal: a star in an expected
  // text is a star in the message.
  for (size_t i = 0; i < aExpected.size(); ++i) EXPECT_TRUE(lLines[i].starts_with(aExpected[i])) << lLines[i];
}

// Replaces the whole file if it exists. Binary mode keeps line breaks and odd bytes exactly as
// given, which the rows with a bare "\n" or bytes that are not UTF-8 depend on. The temporary
// stream is closed at the end of the statement, so the text is on disk before the next call reads
// it.
void WriteText(const fs::path& aPath, const std::string& aText) { std::ofstream(aPath, std::ios::binary) << aText; }

// The day the checks judge campaigns by: before any campaign of the sample chain ends.
constexpr const char* kToday = "2025-06-01";

// A copy of the sample chain's dataset in which a test plants its faults.
class PlantedDatasetTest : public ::testing::Test {
 public:
  // GoogleTest builds a new fixture object for each TEST_F, so every test starts from its own copy
  // and no edit reaches the source tree or another test. Rows within one test share the object and
  // have to restore the copy themselves.
  PlantedDatasetTest() {
    fs::copy(test::SourceDirectory() / "examples/platform", fDirectory.Path(), fs::copy_options::recursive);
  }

  // Changes the record of aClass whose id is aId (aEdit returns false to remove it).
  void Edit(const std::string& aClass, const std::string& aId, const std::function<bool(json&)>& aEdit) {
    const fs::path lFile = fDirectory.Path() / (aClass + ".json");
    json lRecords = json::parse(std::ifstream(lFile));
    // The kept records are gathered in a new array, because erasing from lRecords while looping
    // over it would invalidate the loop. Their order stays as it was.
    json lEdited = json::array();
    bool lFound = false;
    for (json& lRecord : lRecords) {
      const bool lThis = lRecord["id"] == aId;
      lFound |= lThis;
      // The short circuit keeps aEdit away from other records: they are copied unchanged, and only
      // a matching record is edited, then kept on true or dropped on false.
      if (!lThis || aEdit(lRecord)) lEdited.push_back(lRecord);
    }
    // Guards against a misspelt id, which would otherwise plant nothing. The file is then left
    // unwritten, but only Edit returns: the test itself runs on with the sample unchanged.
    ASSERT_TRUE(lFound) << aClass << " " << aId;
    WriteText(lFile, lEdited.dump(1));
  }

  // Adds a record to the records of aClass.
  void Add(const std::string& aClass, const json& aRecord) {
    // The record goes to the end of the file as given, with no look at whether its id is already
    // in use, so the caller picks a new one.
    const fs::path lFile = fDirectory.Path() / (aClass + ".json");
    json lRecords = json::parse(std::ifstream(lFile));
    lRecords.push_back(aRecord);
    WriteText(lFile, lRecords.dump(1));
  }

  // Changes every record of aClass.
  void EditEvery(const std::string& aClass, const std::function<void(json&)>& aEdit) {
    const fs::path lFile = fDirectory.Path() / (aClass + ".json");
    json lRecords = json::parse(std::ifstream(lFile));
    for (json& lRecord : lRecords) aEdit(lRecord);
    WriteText(lFile, lRecords.dump(1));
  }

  // Initialised before the constructor body runs, so the copy there has its target. The members
  // are public because the Plant functions reach them through a PlantedDatasetTest&, which
  // protected access from the derived test class would not allow.
  TempDirectory fDirectory;
};

// The baseline for the dataset tests: if the sample itself had a finding, each of them would see
// it as an extra line.
TEST_F(PlantedDatasetTest, TheSampleChainHasNoFindings) {
  EXPECT_EQ(Lines(CheckCatalogue(fDirectory.Path(), kToday)), std::vector<std::string>{});
}

// Plants several faults at once to show that one does not hide another. Four edits give seven
// findings: one for the changed link, one for the campaign, four for the edited definition and one
// for the definition whose link is removed. They are expected grouped by file, links first, then
// campaigns, then definitions.
TEST_F(PlantedDatasetTest, EachPlantedFaultIsFoundWhereItStands) {
  // The comma operator makes the assignment first and then returns true, which tells Edit to keep
  // the record. The link still names def-oil-3for2, so that definition is not expected among those
  // without a link.
  Edit("kPromoLink", "lnk-oil-3for2", [](json& r) { return r["campaign"] = "cmp-gone", true; });
  // Returning false removes the link, which leaves WINE-AGE-MESSAGE with none and causes the last
  // warning in the list.
  Edit("kPromoLink", "lnk-wine-age-message", [](json&) { return false; });
  // The sample's range starts on 2026-01-01, so an end on 2025-12-31 turns it round by one day.
  // That end is still after kToday, so the campaign does not count as ended as well.
  Edit("kPromoCampaign", "cmp-grocery",
       [](json& r) { return r["dateranges"][0]["daterange_enddate"] = "2025-12-31", true; });
  Edit("kPromoDefinition", "def-oil-3for2", [](json& r) {
    r["triggers"][0]["productcluster_code"] = "OIL-VINEGR";
    r["benefits"][0]["type"] = "discountpercentag";
    r["benefits"][0]["pricegroup_code"] = "PG-NONE";
    // Assigning through [] adds the misspelt name as a further member, and a correctly spelt
    // priority is not touched.
    r["priorty"] = 5;
    return true;
  });
  ExpectFindings(
      CheckCatalogue(fDirectory.Path(), kToday),
      {
          "error: kPromoLink.json: link lnk-oil-3for2: campaign: 'cmp-gone' is no kPromoCampaign record",
          "error: kPromoCampaign.json: campaign CMP-GROCERY: dateranges[0]: ends 2025-12-31, before it starts "
          "2026-01-01T00:00:00",
          "error: kPromoDefinition.json: definition OIL-3FOR2: triggers[0].productcluster_code: 'OIL-VINEGR' names "
          "no product cluster of the catalogue",
          "error: kPromoDefinition.json: definition OIL-3FOR2: benefits[0].type: 'discountpercentag' is not a "
          "tkPromoBenefitType text; it reads as Message (texts: discountpercentage, discountamount,",
          "error: kPromoDefinition.json: definition OIL-3FOR2: benefits[0].pricegroup_code: 'PG-NONE' names no "
          "price group of the catalogue",
          "warning: kPromoDefinition.json: definition OIL-3FOR2: priorty: not a member of a definition; the loader "
          "does not read it",
          "warning: kPromoDefinition.json: definition WINE-AGE-MESSAGE: no link offers this definition",
      });
}

// What breaks a load (errors) or is legal but almost surely a mistake (warnings), one breakage a row, each
// found alone in an otherwise sound sample chain.
TEST_F(PlantedDatasetTest, EachBreakageOfALoadOrAPriceIsNamed) {
  using Plant = std::function<void(PlantedDatasetTest&)>;
  // Makes a Plant that edits one definition. The id and the edit are captured by value because the
  // Plant is stored in kCases and runs long after this call has returned; references to the
  // parameters would dangle by then.
  const auto lDefinition = [](std::string aId, std::function<void(json&)> aEdit) {
    return [aId, aEdit](PlantedDatasetTest& t) {
      // Capturing by reference is enough here, since Edit calls the function before it returns.
      // The true keeps the record, so a Plant made this way can change a definition but not remove
      // it.
      t.Edit("kPromoDefinition", aId, [&](json& r) { return aEdit(r), true; });
    };
  };
  struct Case {
    std::string fName;
    Plant fPlant;
    std::vector<std::string> fExpected;
  };
  // One planted fault may have more than one finding when it has consequences elsewhere: the row
  // for a missing definition expects an error for the link and a warning for the definition that
  // lost it, and the row of ended campaigns expects one warning for each store.
  const Case kCases[] = {
      {"a date that is none",
       [](PlantedDatasetTest& t) {
         t.Edit("kPromoCampaign", "cmp-grocery",
                [](json& r) { return r["dateranges"][0]["daterange_startdate"] = "2026-13-01", true; });
       },
       {"error: kPromoCampaign.json: campaign CMP-GROCERY: cannot be read: Invalid ISO 8601 date-time \"2026-13-01\" "
        "in "
        "daterange_startdate; OPEN fails: the load stops at a record it cannot read"}},
      {"a product cluster that does not exist",
       lDefinition("def-oil-3for2", [](json& r) { r["triggers"][0]["productcluster_code"] = "OIL-VINEGR"; }),
       {"error: kPromoDefinition.json: definition OIL-3FOR2: triggers[0].productcluster_code: 'OIL-VINEGR' names no "
        "product "
        "cluster of the catalogue; OPEN fails: the load stops at a product cluster it cannot find"}},
      {"a link to a definition that does not exist",
       [](PlantedDatasetTest& t) {
         // OIL-3FOR2 loses its only link when this one is pointed at def-gone, hence the second
         // finding.
         t.Edit("kPromoLink", "lnk-oil-3for2", [](json& r) { return r["definition"] = "def-gone", true; });
       },
       {"error: kPromoLink.json: link lnk-oil-3for2: definition: 'def-gone' is no kPromoDefinition record; the load "
        "keeps an empty "
        "kPromoDefinition-.json, and OPEN from those cache files fails",
        "warning: kPromoDefinition.json: definition OIL-3FOR2: no link offers this definition"}},
      {"a definition code used twice",
       lDefinition("def-coffee-2nd-50", [](json& r) { r["code"] = "OIL-3FOR2"; }),
       {"error: kPromoDefinition.json: definition OIL-3FOR2: code: 'OIL-3FOR2' is also the code of definition "
        "OIL-3FOR2 (id "
        "def-coffee-2nd-50); the load reads only one of them"}},
      {"a priority that is no number",
       lDefinition("def-oil-3for2", [](json& r) { r["priority"] = "high"; }),
       {"warning: kPromoDefinition.json: definition OIL-3FOR2: priority: 'high' is not a whole number; it reads as 0"}},
      {"a trigger quantity that is no number",
       lDefinition("def-oil-3for2", [](json& r) { r["triggers"][0]["productsquantity_value"] = "three"; }),
       {"warning: kPromoDefinition.json: definition OIL-3FOR2: triggers[0].productsquantity_value: 'three' is not a "
        "number; it reads "
        "as 0"}},
      {"an enabled text that is none",
       lDefinition("def-oil-3for2", [](json& r) { r["enabled"] = "Yess"; }),
       {"warning: kPromoDefinition.json: definition OIL-3FOR2: enabled: 'Yess' is none of Yes, No, Test; the "
        "definition reads as "
        "disabled and is not loaded"}},
      {"no benefits",
       lDefinition("def-oil-3for2", [](json& r) { r["benefits"] = json::array(); }),
       {"warning: kPromoDefinition.json: definition OIL-3FOR2: benefits: none; the promotion gives nothing"}},
      {"a percentage above 100",
       lDefinition("def-welcome-10", [](json& r) { r["benefits"][0]["percentage"] = 150; }),
       {"warning: kPromoDefinition.json: definition WELCOME-10: benefits[0].percentage: 150 is outside 0 to 100"}},
      {"a negative percentage",
       lDefinition("def-welcome-10", [](json& r) { r["benefits"][0]["percentage"] = -20; }),
       {"warning: kPromoDefinition.json: definition WELCOME-10: benefits[0].percentage: -20 is outside 0 to 100"}},
      {"a quantity trigger that needs nothing",
       lDefinition("def-oil-3for2", [](json& r) { r["triggers"][0]["productsquantity_value"] = 0; }),
       {"warning: kPromoDefinition.json: definition OIL-3FOR2: triggers[0].productsquantity_value: 0; a quantity "
        "trigger that needs "
        "no item"}},
      {"a price group without prices",
       [](PlantedDatasetTest& t) {
         t.Add("kSalesPriceGroup", {{"id", "pg-pg-staff"}, {"code", "PG-STAFF"}, {"description", "Staff"}});
       },
       {"warning: kSalesPriceGroup.json: price group PG-STAFF: no product has a price in it (_prices.json); a "
        "price-list promotion "
        "on it gives nothing"}},
      {"a product cluster that lists no product",
       [](PlantedDatasetTest& t) {
         t.Add("kProduct_C", {{"id", "kproductc-empty"},
                              {"code", "EMPTY"},
                              {"description", "Empty"},
                              {"filtertype", 1},
                              {"filter", nullptr}});
       },
       {"warning: kProduct_C.json: product cluster EMPTY: lists no product; no line is ever in it"}},
      {"every campaign of the stores ended",
       [](PlantedDatasetTest& t) {
         // The ranges are replaced whole, by an array holding one object, so no later range of the
         // sample can keep a campaign running.
         t.EditEvery("kPromoCampaign", [](json& r) {
           r["dateranges"] = json::array(
               {{{"daterange_startdate", "2025-01-01T00:00:00"}, {"daterange_enddate", "2025-03-31T00:00:00"}}});
         });
         // Date ranges also stand in this file, under other member names, and have to end before
         // kToday too. The campaign records above all end on 2025-03-31, so the 2025-05-31
         // expected for S003 can come only from here, through cmp-web: it shows that this file is
         // read and that the latest end is the one reported.
         t.EditEvery("kPromoCampaign_DateRanges", [](json& r) {
           r["DateRange"] = {{"StartDate", "2025-01-01T00:00:00"},
                             {"EndDate", r["ParentId"] == "cmp-web" ? "2025-05-31T00:00:00" : "2025-03-31T00:00:00"}};
         });
       },
       {"warning: kStore.json: store S001: every campaign it is offered has ended (the last on 2025-03-31, before "
        "2025-06-01)",
        "warning: kStore.json: store S002: every campaign it is offered has ended (the last on 2025-03-31, before "
        "2025-06-01)",
        "warning: kStore.json: store S003: every campaign it is offered has ended (the last on 2025-05-31, before "
        "2025-06-01)"}},
  };
  for (const Case& lCase : kCases) {
    SCOPED_TRACE(lCase.fName);
    // The fixture is built once for the whole table, so each row restores the sample first.
    // Without the removal, the faults of the row before would still be there, and fs::copy would
    // throw on the first file that already exists, as no overwrite option is given.
    fs::remove_all(fDirectory.Path());
    fs::copy(test::SourceDirectory() / "examples/platform", fDirectory.Path(), fs::copy_options::recursive);
    lCase.fPlant(*this);
    ExpectFindings(CheckCatalogue(fDirectory.Path(), kToday), lCase.fExpected);
  }
}

// A cache directory as a load leaves it: the link file and the records fetched for the links that serve a store.
TEST(CacheDirectoryCheckTest, CodesAreCheckedAgainstTheFilesTheLoadLeft) {
  TempDirectory lDirectory;
  const fs::path& d = lDirectory.Path();
  // Link 2 serves the cluster NONE, whose store file is empty, so the absence of files for C9 and
  // D9 is expected to give no finding. Link 3 serves stores and names D2, which has no file, so it
  // is an error. Links are counted from 1 in the messages.
  WriteText(d / "kPromoLink.json",
            R"({"data":[{"promocampaign":"C1","promodefinition":"D1","channel":"","storecluster":"ALL"},)"
            R"({"promocampaign":"C9","promodefinition":"D9","channel":"","storecluster":"NONE"},)"
            R"({"promocampaign":"C1","promodefinition":"D2","channel":"","storecluster":"ALL"}]})");
  WriteText(d / "kStore-ALL.txt", "S001,S002");
  WriteText(d / "kStore-NONE.txt", "");
  WriteText(d / "kPromoCampaign-C1.json", R"({"code":"C1","dateranges":[]})");
  WriteText(d / "kPromoDefinition-D1.json",
            R"([{"code":"D1","enabled":"Yes","triggers":[{"type":"onproductquantity","productcluster_code":"P1"}],)"
            R"("benefits":[{"type":"discountpercentage","targetproductcluster_code":"P2"}]}])");
  // This name also begins with kPromoDefinition-D1, yet no finding is expected for it, neither as
  // a definition nor as an unreadable file.
  WriteText(d / "kPromoDefinition-D1-Translatable.json", "[]");
  // Despite its extension this file holds bare comma-separated codes. It makes P1 a known cluster;
  // P2 has no such file, which gives the second finding.
  WriteText(d / "kProduct-P1.json", "100231");
  ExpectFindings(
      CheckCatalogue(d, kToday),
      {
          "error: kPromoLink.json: link 3: promodefinition: 'D2' names no definition of the catalogue",
          "error: kPromoDefinition-D1.json: definition D1: benefits[0].targetproductcluster_code: 'P2' names no "
          "product cluster of the catalogue",
      });
}

// Every file of a cache directory must load back: what a start from these files would fail on is an error;
// and what the load kept is judged as in a dataset.
TEST(CacheDirectoryCheckTest, AFileThatDoesNotLoadBackIsAnError) {
  // fLinks is the whole text of kPromoLink.json, and fFiles holds name and text pairs that replace
  // or add to the sound files of the row.
  struct Case {
    std::string fName;
    std::string fLinks;
    std::vector<std::pair<std::string, std::string>> fFiles;
    std::vector<std::string> fExpected;
  };
  const std::string kLink = R"({"promocampaign":"C1","promodefinition":"D1","channel":"","storecluster":"ALL"})";
  const std::string kDefinition = R"([{"code":"D1","enabled":"Yes","triggers":[],"benefits":[{"type":"message"}]}])";
  // In the first row the empty definition code leads to the file name kPromoDefinition-.json; that
  // file exists, and the link is still an error. In the last row one fault gives two findings,
  // first that the definition cannot be read, then which member is to blame.
  const Case kCases[] = {
      {"a link to a definition the platform did not have",
       R"({"data":[)" + kLink + R"(,{"promocampaign":"C1","promodefinition":"","channel":"","storecluster":"ALL"}]})",
       {{"kPromoDefinition-.json", "[]"}},
       {"error: kPromoLink.json: link 2: promodefinition: empty; the link names no record, and a load from these files "
        "fails"}},
      {"a campaign the reader refuses",
       R"({"data":[)" + kLink + "]}",
       {{"kPromoCampaign-C1.json", R"({"code":"C1","dateranges":[{"daterange_startdate":"2026-02-30T00:00:00"}]})"}},
       {"error: kPromoCampaign-C1.json: campaign C1: cannot be read: Invalid ISO 8601 date-time"}},
      {"a store whose campaigns have all ended",
       R"({"data":[)" + kLink + "]}",
       {{"kPromoCampaign-C1.json",
         R"({"code":"C1","dateranges":[{"daterange_startdate":"2025-01-01T00:00:00","daterange_enddate":"2025-03-31T00:00:00"}]})"}},
       {"warning: kStore-*.txt: store S001: every campaign it is offered has ended (the last on 2025-03-31, before "
        "2025-06-01)"}},
      {"a definition whose triggers are no list",
       R"({"data":[)" + kLink + "]}",
       {{"kPromoDefinition-D1.json",
         R"([{"code":"D1","enabled":"Yes","triggers":{},"benefits":[{"type":"message"}]}])"}},
       {"error: kPromoDefinition-D1.json: definition D1: cannot be read:",
        "error: kPromoDefinition-D1.json: definition D1: triggers: not a list"}},
  };
  for (const Case& lCase : kCases) {
    SCOPED_TRACE(lCase.fName);
    TempDirectory lDirectory;
    const fs::path& d = lDirectory.Path();
    WriteText(d / "kPromoLink.json", lCase.fLinks);
    WriteText(d / "kStore-ALL.txt", "S001");
    WriteText(d / "kPromoCampaign-C1.json", R"({"code":"C1","dateranges":[]})");
    WriteText(d / "kPromoDefinition-D1.json", kDefinition);
    // Must come after the sound files, because the later write wins: a row that names
    // kPromoCampaign-C1.json replaces the text written just above.
    for (const auto& [lFile, lText] : lCase.fFiles) WriteText(d / lFile, lText);
    ExpectFindings(CheckCatalogue(d, kToday), lCase.fExpected);
  }
}

// Every cluster file of a cache directory is read back as a start from it reads it: one breakage a row, each
// planted alone among sound files.
TEST(CacheDirectoryCheckTest, AClusterFileThatDoesNotReadBackIsNamed) {
  // fExpected is a single text because each row gives exactly one finding.
  struct Case {
    std::string fFile;
    std::optional<std::string> fText;  // none: a directory of that name
    std::string fExpected;
  };
  const std::string kFails = "; a start from these files loads from the platform instead, and fails while it is down";
  // The row with a JSON array shows how codes are split: the first starts with a bracket, so its
  // quotes are kept as text; the second is a quoted code, 100877; the closing bracket is left over
  // as a third. In the unclosed quote row, code 1 is 100231 and code 2 swallows the rest, line
  // break included. The cluster type is judged against the kind in the file name, so
  // ct_LoyaltyCustomer is wrong only in a kCustomer_C file.
  const Case kCases[] = {
      {"kProduct-P1.json", std::nullopt,
       "error: kProduct-P1.json: product cluster P1: cannot be read: Cannot read file "},
      {"kProduct-P1.json", "100231,\"100877,204410\n",
       "error: kProduct-P1.json: product cluster P1: code 2 runs over a line break: a quote is never closed, so the "
       "rest "
       "of the file reads as one code"},
      {"kProduct-P1.json", R"(["100231","100877"])",
       "error: kProduct-P1.json: product cluster P1: holds JSON, but the loader reads comma-separated codes: it reads "
       "as "
       "the codes '[\"100231\"', '100877', ']'"},
      {"kProduct-P1.json", "100231,caf\xE9",
       "error: kProduct-P1.json: product cluster P1: holds bytes that are not UTF-8; they read as U+FFFD, and the "
       "codes "
       "holding them match nothing"},
      {"kProduct-P1.json", "\xEF\xBB\xBF",
       "warning: kProduct-P1.json: product cluster P1: lists no product; no line is ever in it"},
      {"kStore-ALL.txt", "S001,\"S002\nS003",
       "error: kStore-ALL.txt: store cluster ALL: code 2 runs over a line break"},
      {"kCustomer_C-STAFF.json", "",
       "error: kCustomer_C-STAFF.json: customer cluster STAFF: empty: the load finds no cluster in it" + kFails},
      {"kCustomer_C-STAFF.json", R"({"id":"c1","clustertype":"ct_Customer","filtertype":"cft_list")",
       "error: kCustomer_C-STAFF.json: customer cluster STAFF: holds no JSON object: the loader reads it as a cluster "
       "without id or filter, so no customer is ever known to be in it"},
      {"kCustomer_C-STAFF.json", "c1,c2",
       "error: kCustomer_C-STAFF.json: customer cluster STAFF: holds no JSON object"},
      {"kCustomer_C-STAFF.json",
       R"({"id":"c1","clustertype":"ct_LoyaltyCustomer","filtertype":"cft_list","filter":""})",
       "error: kCustomer_C-STAFF.json: customer cluster STAFF: clustertype: 'ct_LoyaltyCustomer' reads as "
       "ct_LoyaltyCustomer, "
       "so membership is asked of the other kind of customer"},
      {"kLoyaltyCustomer_C-GOLD.json", R"({"id":"c1","clustertype":"loyalty","filtertype":"cft_list","filter":""})",
       "error: kLoyaltyCustomer_C-GOLD.json: loyalty-customer cluster GOLD: clustertype: 'loyalty' reads as "
       "ct_Customer"},
      {"kLoyaltyCustomer_C-GOLD.json",
       R"({"id":"c1","clustertype":"ct_LoyaltyCustomer","filtertype":"list","filter":""})",
       "error: kLoyaltyCustomer_C-GOLD.json: loyalty-customer cluster GOLD: filtertype: 'list' is neither cft_list nor "
       "cft_filter; it reads as cft_filter"},
      {"kLoyaltyCustomer_C-GOLD.json",
       R"({"id":"","clustertype":"ct_LoyaltyCustomer","filtertype":"cft_list","filter":""})",
       "error: kLoyaltyCustomer_C-GOLD.json: loyalty-customer cluster GOLD: id: empty; a list cluster without id has "
       "no member"},
  };
  for (const Case& lCase : kCases) {
    // The expected text names the row, since several rows share a file name.
    SCOPED_TRACE(lCase.fExpected);
    TempDirectory lDirectory;
    const fs::path& d = lDirectory.Path();
    WriteText(d / "kPromoLink.json",
              R"({"data":[{"promocampaign":"C1","promodefinition":"D1","channel":"","storecluster":"ALL"}]})");
    WriteText(d / "kStore-ALL.txt", "S001");
    WriteText(d / "kPromoCampaign-C1.json", R"({"code":"C1","dateranges":[]})");
    WriteText(d / "kPromoDefinition-D1.json",
              R"([{"code":"D1","enabled":"Yes","triggers":[],"benefits":[{"type":"message"}]}])");
    // No link or definition here refers to P1, STAFF or GOLD, so the findings on them show that a
    // cluster file is checked because it is there, not because something uses it.
    WriteText(d / "kProduct-P1.json", "100231,100877");
    WriteText(d / "kCustomer_C-STAFF.json",
              R"({"id":"c1","clustertype":"ct_Customer","filtertype":"cft_list","filter":""})");
    // The filter text contains a closing parenthesis followed by a quote, which would end a plain
    // raw string early; the j delimiter prevents that.
    WriteText(
        d / "kLoyaltyCustomer_C-GOLD.json",
        R"j({"id":"c2","clustertype":"ct_LoyaltyCustomer","filtertype":"cft_filter","filter":"field(tier) eq('GOLD')"})j");
    // Runs before the plant, so that the one finding afterwards is due to the replaced file. It
    // stands in the test body, so a failure here ends the whole test, not just this row.
    ASSERT_EQ(Lines(CheckCatalogue(d, kToday)), std::vector<std::string>{}) << "the sound files";
    // The sound file has to go first, because a directory cannot be created under a name that a
    // file holds.
    fs::remove(d / lCase.fFile);
    // Tests whether a text is given, not whether it is empty: the row with an empty text writes a
    // file of no bytes, and only nullopt makes a directory.
    if (lCase.fText)
      WriteText(d / lCase.fFile, *lCase.fText);
    else
      fs::create_directory(d / lCase.fFile);
    ExpectFindings(CheckCatalogue(d, kToday), {lCase.fExpected});
  }
}

// Nothing is written to the directory, so there is no kPromoLink.json. The check has to throw
// here: an empty list of findings would look the same as a sound catalogue.
TEST(CacheDirectoryCheckTest, ADirectoryWithoutLinksIsNoCatalogue) {
  TempDirectory lDirectory;
  EXPECT_THROW(CheckCatalogue(lDirectory.Path(), kToday), std::runtime_error);
}

}  // namespace
}  // namespace promoe::check
