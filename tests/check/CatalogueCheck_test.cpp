/*
 * CheckCatalogue is run here on directories with known faults, and its findings are compared as
 * formatted text, in order. It accepts two layouts: a platform dataset with one JSON file of
 * records per class, and a cache directory with one file per code. The dataset tests start from a
 * copy of the sample chain and change single records through Edit; the cache tests write their few
 * files themselves. A fault inside a catalogue comes back as a finding, while a directory that is
 * no catalogue throws.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "CatalogueCheck.h"
#include "support/SourceDirectory.h"
#include "platform/TempDirectory.h"

namespace promoe::check {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// Findings are compared as text, so a failing test prints the messages themselves.
std::vector<std::string> Lines(const tFindings& aFindings) {
  std::vector<std::string> lLines;
  for (const tFinding& lFinding : aFindings) lLines.push_back(FormatFinding(lFinding));
  return lLines;
}

// Each finding line begins with the expected text, in order: the enumeration messages end with the list of
// every text, which the reference page test already pins.
void ExpectFindings(const tFindings& aFindings, const std::vector<std::string>& aExpected) {
  const std::vector<std::string> lLines = Lines(aFindings);
  // The sizes must match before the loop, which indexes lLines by the expected count. A failing
  // ASSERT leaves only this helper, not the test that called it.
  ASSERT_EQ(lLines.size(), aExpected.size()) << ::testing::PrintToString(lLines);
  for (size_t i = 0; i < aExpected.size(); ++i) EXPECT_TRUE(lLines[i].starts_with(aExpected[i])) << lLines[i];
}

// The stream is a temporary that closes at the end of the statement, so the text is on disk before
// a check reads it.
void WriteText(const fs::path& aPath, const std::string& aText) { std::ofstream(aPath, std::ios::binary) << aText; }

// A copy of the sample chain's dataset in which a test plants its faults.
class PlantedDatasetTest : public ::testing::Test {
 protected:
  // Edits go to the copy, so the sample files stay as they are for the other tests.
  PlantedDatasetTest() {
    fs::copy(test::SourceDirectory() / "examples/platform", fDirectory.Path(), fs::copy_options::recursive);
  }

  // Changes the record of aClass whose id is aId (aEdit returns false to remove it).
  void Edit(const std::string& aClass, const std::string& aId, const std::function<bool(json&)>& aEdit) {
    const fs::path lFile = fDirectory.Path() / (aClass + ".json");
    json lRecords = json::parse(std::ifstream(lFile));
    // The records are collected into a new array, so that removing one needs no erase during the
    // loop and the others keep their order.
    json lEdited = json::array();
    bool lFound = false;
    for (json& lRecord : lRecords) {
      const bool lThis = lRecord["id"] == aId;
      lFound |= lThis;
      // aEdit runs for the matching record alone, because the condition stops early for the rest.
      // It changes the record in place, and its result then decides whether the record is kept.
      if (!lThis || aEdit(lRecord)) lEdited.push_back(lRecord);
    }
    // A wrong id would otherwise plant nothing, and the test would look for a fault that is not
    // there. The file is not rewritten in that case.
    ASSERT_TRUE(lFound) << aClass << " " << aId;
    WriteText(lFile, lEdited.dump(1));
  }

  TempDirectory fDirectory;
};

// The baseline for the next test: the untouched sample gives no findings, so whatever is found
// there comes from the edits.
TEST_F(PlantedDatasetTest, TheSampleChainHasNoFindings) { EXPECT_EQ(Lines(CheckCatalogue(fDirectory.Path())), std::vector<std::string>{}); }

TEST_F(PlantedDatasetTest, EachPlantedFaultIsFoundWhereItStands) {
  // The comma operator assigns first and then returns true, which keeps the record.
  Edit("kPromoLink", "lnk-oil-3for2", [](json& r) { return r["campaign"] = "cmp-gone", true; });
  // Removing this link causes the last warning expected below: the WINE-AGE-MESSAGE definition is
  // then offered by no link.
  Edit("kPromoLink", "lnk-wine-age-message", [](json&) { return false; });
  Edit("kPromoCampaign", "cmp-grocery", [](json& r) { return r["dateranges"][0]["daterange_enddate"] = "2025-12-31", true; });
  // One record takes four faults, to show that the check goes on after the first one. Three are
  // errors; the unknown member is only a warning.
  Edit("kPromoDefinition", "def-oil-3for2", [](json& r) {
    r["triggers"][0]["productcluster_code"] = "OIL-VINEGR";
    r["benefits"][0]["type"] = "discountpercentag";
    r["benefits"][0]["pricegroup_code"] = "PG-NONE";
    r["priorty"] = 5;
    return true;
  });
  // Four edits give seven findings, grouped by file in the order links, campaigns, definitions.
  // The text for the benefit type breaks off inside the list of texts, which works because only
  // the beginnings are compared.
  ExpectFindings(CheckCatalogue(fDirectory.Path()),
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

// A cache directory as a load leaves it: the link file and the records fetched for the links that serve a store.
TEST(CacheDirectoryCheckTest, CodesAreCheckedAgainstTheFilesTheLoadLeft) {
  TempDirectory lDirectory;
  const fs::path& d = lDirectory.Path();
  // Three links: the first is complete. The second names C9 and D9, which have no files, but its
  // store cluster is empty, so nothing is reported for it. The third serves stores and names D2,
  // which has no file, and is reported as "link 3", counted from 1.
  WriteText(d / "kPromoLink.json",
            R"({"data":[{"promocampaign":"C1","promodefinition":"D1","channel":"","storecluster":"ALL"},)"
            R"({"promocampaign":"C9","promodefinition":"D9","channel":"","storecluster":"NONE"},)"
            R"({"promocampaign":"C1","promodefinition":"D2","channel":"","storecluster":"ALL"}]})");
  WriteText(d / "kStore-ALL.txt", "S001,S002");
  WriteText(d / "kStore-NONE.txt", "");
  WriteText(d / "kPromoCampaign-C1.json", R"({"code":"C1","dateranges":[]})");
  // The trigger's P1 has a kProduct file and passes; the benefit's P2 has none and gives the
  // second error.
  WriteText(d / "kPromoDefinition-D1.json",
            R"([{"code":"D1","enabled":"Yes","triggers":[{"type":"onproductquantity","productcluster_code":"P1"}],)"
            R"("benefits":[{"type":"discountpercentage","targetproductcluster_code":"P2"}]}])");
  // This name also begins with kPromoDefinition-, yet the file must not bring a finding of its
  // own.
  WriteText(d / "kPromoDefinition-D1-Translatable.json", "[]");
  WriteText(d / "kProduct-P1.json", "100231");
  ExpectFindings(CheckCatalogue(d),
                 {
                     "error: kPromoLink.json: link 3: promodefinition: 'D2' names no definition of the catalogue",
                     "error: kPromoDefinition-D1.json: definition D1: benefits[0].targetproductcluster_code: 'P2' names no "
                     "product cluster of the catalogue",
                 });
}

TEST(CacheDirectoryCheckTest, ADirectoryWithoutLinksIsNoCatalogue) {
  TempDirectory lDirectory;
  // An empty list of findings would read as a catalogue without faults, so the missing link file
  // has to throw.
  EXPECT_THROW(CheckCatalogue(lDirectory.Path()), std::runtime_error);
}

}  // namespace
}  // namespace promoe::check
