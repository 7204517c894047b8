/*
 * Turns the LOADEDDATA answer into text for a reader: either the whole document indented, or a
 * short summary of its header and the sizes of its lists. Everything is read from a document
 * parsed anew on each call, and nothing is kept.
 */
#include "LoadedDataReport.h"

#include <pugixml.hpp>
#include <sstream>

namespace promoe {

namespace {

// Counts child elements only, not text or comments. pugixml gives a null node for a missing list,
// which has no children and so counts 0.
size_t CountOf(pugi::xml_node aList) {
  size_t lCount = 0;
  for (pugi::xml_node lChild = aList.first_child(); lChild; lChild = lChild.next_sibling())
    if (lChild.type() == pugi::node_element) ++lCount;
  return lCount;
}

// Missing header elements read as empty text, so an incomplete answer still gives a summary with
// gaps.
std::string Summary(pugi::xml_node aRoot) {
  const pugi::xml_node lHeader = aRoot.child("Header");
  std::ostringstream lText;
  lText << "loaded " << lHeader.child("LoadDateTime").text().get() << " from "
        << lHeader.child("MorbelinHost").text().get() << " (environment "
        << lHeader.child("MorbelinEnvironment").text().get() << ")\n";
  lText << "stores:";
  for (const pugi::xml_node lStore : lHeader.child("ManagedStores").children("Store"))
    lText << " " << lStore.child("Code").text().get() << " (" << lStore.child("OfficialPriceGroup").text().get() << ")";
  lText << "\n"
        << CountOf(aRoot.child("LinkList")) << " links, " << CountOf(aRoot.child("CampaignList")) << " campaigns, "
        << CountOf(aRoot.child("PromoDefinitionList")) << " definitions\n";
  return lText.str();
}

}  // namespace

std::string FormatLoadedData(const std::string& aAnswer, bool aSummary) {
  pugi::xml_document lXml;
  // Has to come before the summary, so an answer that does not parse is shown unchanged in both
  // modes.
  if (!lXml.load_buffer(aAnswer.data(), aAnswer.size())) return aAnswer + "\n";
  if (aSummary) return Summary(lXml.document_element());
  std::ostringstream lText;
  lXml.save(lText, "  ", pugi::format_indent | pugi::format_no_declaration, pugi::encoding_utf8);
  return lText.str();
}

}  // namespace promoe
