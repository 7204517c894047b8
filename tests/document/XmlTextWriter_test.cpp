#include "document/XmlTextWriter.h"

#include <gtest/gtest.h>

#include <pugixml.hpp>
#include <stdexcept>
#include <string>
#include <vector>

#include "base/TextUtils.h"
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

// Keeps the blocks a writer hands on.
struct BlockSink final : TextSink {
  std::vector<std::string> fBlocks;
  void Write(std::string_view aText) override { fBlocks.emplace_back(aText); }
};

// A document far larger than one block, of multi-byte texts and one value larger than a block, written
// once kept whole and once through a sink: the same text, in blocks that each end on a whole character.
TEST(XmlTextWriter, HandsTheSameTextToASinkInBlocksOfWholeCharacters) {
  const auto Write = [](XmlTextWriter& aWriter) {
    const XmlElement lRoot = aWriter.Document().Add("Products");
    for (int i = 0; i < 3000; ++i) {
      XmlElement lProduct = lRoot.Add("Product");
      lProduct.SetAttribute("Code", "\u00e9t\u00e9 & \u20ac" + std::to_string(i));
      lProduct.AddText("Description", "caf\u00e9 \U0001F600 <" + std::to_string(i) + ">");
      lProduct.AddCurrency("Price", Currency::FromUnits(i * 37));
      if (i == 1500) lProduct.AddText("Long", std::string(100 * 1000, 'x') + "\u4e2d");
    }
  };
  XmlTextWriter lWhole;
  Write(lWhole);
  const std::string lExpected = lWhole.Finish();

  BlockSink lSink;
  XmlTextWriter lWriter(lSink);
  Write(lWriter);
  EXPECT_EQ(lWriter.Finish(), "");
  ASSERT_GT(lSink.fBlocks.size(), 5u);
  std::string lText;
  for (const std::string& lBlock : lSink.fBlocks) {
    EXPECT_EQ(Utf16ToUtf8(Utf8ToUtf16(lBlock)), lBlock) << "a character split between blocks";
    lText += lBlock;
  }
  EXPECT_TRUE(lText == lExpected);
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
