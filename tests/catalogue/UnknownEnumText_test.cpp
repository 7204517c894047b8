#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <string>

#include "catalogue/CatalogueSchema.h"
#include "catalogue/PromoRecordReader.h"
#include "catalogue/kPromoDefinition.h"
#include "catalogue/kPromoLoader.h"
#include "kPromoLoader_SimSupport.h"
#include "platform/TempDirectory.h"

namespace promoe {
namespace {

// What the reader told of unknown enumeration texts, as "field=text>readas".
std::set<std::string> UnknownTexts(const std::string& aRecord) {
  std::set<std::string> lTold;
  ReadPromoDefinition(aRecord, /*aLoadTestPromo=*/false, nullptr,
                      [&](const std::string& aField, const std::string& aText, std::string_view aReadAs) {
                        lTold.insert(aField + "=" + aText + ">" + std::string(aReadAs));
                      });
  return lTold;
}

TEST(UnknownEnumTextTest, EachUnknownTextIsToldWithItsPathAndTheDefaultItReadsAs) {
  struct Case {
    std::string fMembers;
    std::set<std::string> fTold;
  };
  const Case kCases[] = {
      {R"("benefits": [{"id": "b1", "type": "discountpercentag"}])", {"benefits[0].type=discountpercentag>Message"}},
      {R"("triggers": [{"type": "onproductquantity"}, {"type": "onproductquantiy"}])",
       {"triggers[1].type=onproductquantiy>OnProductQuantity"}},
      {R"("benefits": [{"target": "others"}])", {"benefits[0].target=others>Triggers"}},
      {R"("triggerscondition": "both", "promotype": "Recursive")", {"triggerscondition=both>condition_and"}},
      // Known texts in any case, absent and empty members, and the names of values without a text are no news.
      {R"("promotype": "NOTRECURSIVE", "periodusagelimittarget": "", "benefits": [{"type": "Coupon", "target": "other"}])",
       {}},
      {R"("periodusagelimittarget": "promodefinition", "benefits": [{"applyrounding": "Yes", "rounding_roundingtype": "roundnearest"}])",
       {}},
  };
  for (const Case& lCase : kCases) {
    SCOPED_TRACE(lCase.fMembers);
    EXPECT_EQ(UnknownTexts("[{\"code\": \"D1\", " + lCase.fMembers + "}]"), lCase.fTold);
  }
}

TEST(UnknownEnumTextTest, TheFallbackIsKept) {
  const auto lDefinition =
      ReadPromoDefinition(R"([{"code": "D1", "benefits": [{"type": "discountpercentag"}]}])", /*aLoadTestPromo=*/false,
                          nullptr, [](const std::string&, const std::string&, std::string_view) {});
  ASSERT_EQ(lDefinition->fBenefitList.size(), 1u);
  EXPECT_EQ(lDefinition->fBenefitList[0].fType, tkPromoBenefitType::Message);
}

// The loader keeps the default and writes one warning line per unknown text to its log (the instance log).
TEST(UnknownEnumTextTest, TheLoaderWritesOneWarningLinePerUnknownText) {
  TempDirectory lRoot;
  std::filesystem::create_directories(lRoot.Path() / "cache");
  std::ofstream(lRoot.Path() / "cache/kPromoDefinition-D1.json")
      << R"([{"code": "D1", "enabled": "Yes", "triggerscondition": "both",
              "benefits": [{"id": "b1", "type": "discountpercentag"}, {"id": "b2", "type": "coupon"}]}])";
  kPromoLoader lLoader((lRoot.Path() / "cache").string(), "", "", /*aEnableMorbelinClientLog=*/false,
                       /*aUseCacheFiles=*/true);
  LoaderMessages lMessages;
  lMessages.Attach(lLoader);
  const auto lDefinition = lLoader.GetPromoDefinition("D1");
  ASSERT_TRUE(lDefinition);
  EXPECT_EQ(lDefinition->fBenefitList[0].fType, tkPromoBenefitType::Message);
  EXPECT_EQ(
      lMessages.Containing("WARNING"),
      (std::vector<std::string>{
          "I WARNING GetPromoDefinition: [D1] unknown text [both] in field [triggerscondition] read as [condition_and]",
          "I WARNING GetPromoDefinition: [D1] unknown text [discountpercentag] in field [benefits[0].type] read as "
          "[Message]"}));
}

// A record with every enumeration member of the schema, each holding a text no type has, nested lists one
// element deep: the reader must tell exactly those members. So the schema the checker and the reference page
// use names the members the reader reads.
void Fill(const RecordSchema& aSchema, const std::string& aPath, nlohmann::json& aRecord,
          std::set<std::string>& aExpected) {
  for (const FieldSchema& lField : aSchema.fFields) {
    if (lField.fType == FieldType::Enumeration) {
      aRecord[lField.fName] = "zz";
      aExpected.insert(aPath + lField.fName + "=zz>" + lField.fEnumeration->fDefault);
    } else if (lField.fType == FieldType::List) {
      nlohmann::json lElement = nlohmann::json::object();
      Fill(CatalogueRecord(lField.fElement), aPath + lField.fName + "[0].", lElement, aExpected);
      aRecord[lField.fName] = nlohmann::json::array({lElement});
    }
  }
}

TEST(UnknownEnumTextTest, TheSchemaNamesEveryEnumerationMemberTheReaderReads) {
  nlohmann::json lRecord = {{"code", "D1"}};
  std::set<std::string> lExpected;
  Fill(CatalogueRecord("definition"), "", lRecord, lExpected);
  // The rounding members are read only when the benefit says whether it rounds.
  lRecord["benefits"][0]["applyrounding"] = "Yes";
  EXPECT_EQ(UnknownTexts(nlohmann::json::array({lRecord}).dump()), lExpected);
}

}  // namespace
}  // namespace promoe
