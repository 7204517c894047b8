/*
 * Checks two look-ups on promotion data: whether a definition's cumulation exceptions name another
 * promotion, and which translated text a language and field give. The first matches on a code or a
 * group, exactly and by case. The second picks a language, falls back to a default one only if
 * that language is unknown, and then reads the field; definitions and benefits agree, while
 * campaigns treat an empty language differently.
 */
#include <gtest/gtest.h>

#include <string>

#include "catalogue/uZrPromoEngine.Containers.h"

namespace promoe {
namespace {

TEST(kPromoDefinition, CumulateExceptionsMatchByCodeOrNonEmptyGroup) {
  kPromoDefinition lDefinition;
  // The pair holds the group first and the code second, the reverse of the argument order of
  // CumulateExceptionsContains.
  lDefinition.fCumulateExceptions.push_back({"", "P2"});    // a definition
  lDefinition.fCumulateExceptions.push_back({"G1", ""});    // a whole group
  lDefinition.fCumulateExceptions.push_back({"G2", "P5"});  // both named
  const kPromoDefinition lWithout;

  struct Case {
    const char* code;
    const char* group;
    bool expected;
  };
  // Either half of an entry is enough: P3 in G2 and P5 without a group both match the entry {G2,
  // P5}. P3 with an empty group must not match the empty group of {"", P2}, or every promotion
  // without a group would be an exception.
  const Case kCases[] = {
      {"P2", "", true},    {"P2", "GX", true}, {"P3", "G1", true}, {"P3", "G2", true},  {"P5", "", true},
      {"P3", "GX", false}, {"P3", "", false},  {"p2", "", false},  {"P3", "g1", false},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(std::string(c.code) + "/" + c.group);
    EXPECT_EQ(lDefinition.CumulateExceptionsContains(c.code, c.group), c.expected);
    EXPECT_FALSE(lWithout.CumulateExceptionsContains(c.code, c.group));
  }
}

TEST(Translations, LanguageFirstThenDefaultLanguage) {
  Translatable lTranslations;
  lTranslations["it"]["description"] = "Sconto";
  lTranslations["en"]["description"] = "Discount";
  // Indexing alone creates the entry, so fr is a known language with no fields.
  lTranslations["fr"];  // named by a record without any field
  lTranslations[""]["description"] = "Blank";

  kPromoDefinition lDefinition;
  lDefinition.fTranslatable = lTranslations;
  kPromoBenefit lBenefit;
  lBenefit.fTranslatable = lTranslations;
  kPromoCampaign lCampaign;
  lCampaign.fTranslatable = lTranslations;

  struct Case {
    const char* language;
    const char* field;
    const char* defaultLanguage;
    const char* expected;
    const char* campaignExpected;  // an empty language skips straight to the default on campaigns
  };
  // Languages match without regard to case, so IT finds it and EN finds en. An empty default is
  // not looked up: de with default "" gives "", not the "Blank" stored under the empty language.
  const Case kCases[] = {
      {"IT", "description", "en", "Sconto", "Sconto"},
      {"it", "Description", "en", "", ""},  // field names match exactly, no fallback
      {"fr", "description", "en", "", ""},  // language known: default not consulted
      {"de", "description", "EN", "Discount", "Discount"},
      {"de", "description", "", "", ""},
      {"de", "description", "es", "", ""},
      {"", "description", "en", "Blank", "Discount"},
      {"", "description", "", "Blank", ""},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(std::string(c.language) + "/" + c.field + "/" + c.defaultLanguage);
    EXPECT_EQ(lDefinition.GetTranslableField(c.language, c.field, c.defaultLanguage), c.expected);
    EXPECT_EQ(lBenefit.GetTranslableField(c.language, c.field, c.defaultLanguage), c.expected);
    // For an empty language with default en, a campaign gives "Discount" where the other two give
    // "Blank".
    EXPECT_EQ(lCampaign.GetTranslableField(c.language, c.field, c.defaultLanguage), c.campaignExpected);
  }
}

}  // namespace
}  // namespace promoe
