/*
 * Checks how the text of a child element is read as a boolean or as a currency, using small XML
 * documents parsed by pugixml.
 */
#include "document/kPromoUtil.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace promoe {
namespace {

// A missing element reads as false, but one that is present and empty is an error. Otherwise true
// and false are accepted in any case, and a number is true unless it is zero, so -1 is true and
// 0.0 false.
TEST(kPromoUtil, BooleanReading) {
  struct Case {
    const char* xml;
    std::optional<bool> value;  // nullopt: a reading error
  };
  const Case kCases[] = {
      {"<R/>", false},
      {"<R><B>True</B></R>", true},
      {"<R><B>FALSE</B></R>", false},
      {"<R><B>tRuE</B></R>", true},
      {"<R><B>0</B></R>", false},
      {"<R><B>2</B></R>", true},
      {"<R><B>-1</B></R>", true},
      {"<R><B>0.0</B></R>", false},
      {"<R><B></B></R>", std::nullopt},
      {"<R><B>yes</B></R>", std::nullopt},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.xml);
    pugi::xml_document lXml;
    ASSERT_TRUE(lXml.load_string(c.xml));
    if (c.value) {
      EXPECT_EQ(kPromoUtil::GetNodeValueAsBoolean(lXml.first_child(), "B"), *c.value);
      continue;
    }
    try {
      kPromoUtil::GetNodeValueAsBoolean(lXml.first_child(), "B");
      ADD_FAILURE() << "no failure";
    } catch (const std::runtime_error& e) {
      // rfind from position 0 tests that the message starts with this text; what follows the quote
      // is left open.
      EXPECT_EQ(std::string(e.what()).rfind("Error in processing node B as boolean.\r\n'", 0), 0u) << e.what();
    }
  }
}

// The fifth decimal is rounded, so 1.23456 gives 1.2346. Blank text reads as 0, where the boolean
// reading fails on an empty element.
TEST(kPromoUtil, CurrencyReadingKeepsFourDecimals) {
  struct Case {
    const char* text;
    const char* value;
  };
  for (const Case& c : {Case{"1.5", "1.5"}, Case{" 10 ", "10"}, Case{"-0.25", "-0.25"}, Case{"1.23456", "1.2346"},
                        Case{"", "0"}, Case{"  ", "0"}, Case{"<![CDATA[2.5]]>", "2.5"}}) {
    SCOPED_TRACE(c.text);
    pugi::xml_document lXml;
    ASSERT_TRUE(lXml.load_string((std::string("<R><A>") + c.text + "</A></R>").c_str()));
    EXPECT_EQ(kPromoUtil::GetNodeValueAsCurrency(lXml.first_child(), "A").ToString(), c.value);
  }
}

}  // namespace
}  // namespace promoe
