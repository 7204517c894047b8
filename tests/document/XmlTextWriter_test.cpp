#include "document/XmlTextWriter.h"

#include <gtest/gtest.h>

#include <pugixml.hpp>
#include <stdexcept>
#include <string>

#include "document/kPromoUtil.h"
#include "support/PugixmlText.h"

namespace promoe {
namespace {

std::string EveryByte() {
  std::string lText;
  for (int c = 1; c < 256; ++c) lText += static_cast<char>(c);
  return lText;
}

// Each value as an element's text and as an attribute, written by the writer and by pugixml: the host
// reads answers that pugixml used to write, so every byte must come out the same.
TEST(XmlTextWriter, EscapesTextAndAttributesAsPugixmlDoes) {
  const std::string kValues[] = {
      "",
      "plain",
      "a < b & \"c\" 'd' > e",
      "\t\n\r line breaks",
      "caf\xc3\xa9 \xe2\x82\xac",
      EveryByte(),
      std::string("before\0after", 12),
  };
  for (const std::string& lValue : kValues) {
    SCOPED_TRACE(::testing::PrintToString(lValue));
    XmlTextWriter lWriter;
    const XmlElement lRoot = lWriter.Document().Add("R");
    lRoot.AddText("T", lValue);
    lRoot.Add("A").SetAttribute("Value", lValue);

    pugi::xml_document lXml;
    pugi::xml_node lExpected = lXml.append_child("R");
    const std::string lUpToNul = lValue.c_str();
    pugi::xml_node lText = lExpected.append_child("T");
    if (!lUpToNul.empty()) lText.append_child(pugi::node_pcdata).set_value(lUpToNul.c_str());
    lExpected.append_child("A").append_attribute("Value").set_value(lUpToNul.c_str());

    EXPECT_EQ(lWriter.Finish(), test::PugixmlText(lXml));
  }
}

TEST(XmlTextWriter, ClosesElementsInDocumentOrder) {
  XmlTextWriter lWriter;
  const XmlElement lRoot = lWriter.Document().Add("R");
  const XmlElement lFirst = lRoot.Add("First");
  lFirst.Add("Empty");
  lFirst.Add("Deep").Add("Deeper").AddCurrency("Amount", Currency::FromUnits(-25000));
  lFirst.AddText("After", "x");
  lRoot.Add("Second");
  NameValueList lAttributes;
  lAttributes.Add("k=v=w");
  lAttributes.Add("bare");
  kPromoUtil::AddAttrsNode(lRoot, lAttributes);
  EXPECT_EQ(lWriter.Finish(),
            "<R><First><Empty/><Deep><Deeper><Amount>-2.5</Amount></Deeper></Deep><After>x</After></First><Second/>"
            "<Attrs><Attr Name=\"k\" Value=\"v=w\"/><Attr Name=\"bare\" Value=\"\"/></Attrs></R>");
  EXPECT_EQ(lWriter.Finish(), "") << "the writer starts again empty";
}

// A write that would land in the wrong place fails instead of producing a document of another shape.
TEST(XmlTextWriter, RefusesWritesIntoClosedElements) {
  XmlTextWriter lWriter;
  const XmlElement lRoot = lWriter.Document().Add("R");
  const XmlElement lFirst = lRoot.Add("First");
  const XmlElement lSecond = lRoot.Add("Second");
  EXPECT_THROW(lFirst.AddText("Late", "x"), std::logic_error);
  lSecond.AddText("Child", "y");
  EXPECT_THROW(lSecond.SetAttribute("Late", "z"), std::logic_error);
  EXPECT_THROW(lRoot.SetAttribute("Late", "z"), std::logic_error);
  EXPECT_EQ(lWriter.Finish(), "<R><First/><Second><Child>y</Child></Second></R>");
}

}  // namespace
}  // namespace promoe
