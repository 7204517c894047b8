#include "BasketFile.h"

#include <pugixml.hpp>
#include <stdexcept>

#include "XmlFile.h"
#include "document/PromoDocumentReader.h"

namespace promoe {

namespace {

// The reader's messages run over two lines; one line reads better after a file name.
std::string OneLine(std::string aText) {
  for (const std::string_view lBreak : {".\r\n", "\r\n"})
    for (size_t lAt = aText.find(lBreak); lAt != std::string::npos; lAt = aText.find(lBreak, lAt))
      aText.replace(lAt, lBreak.size(), ": ");
  return aText;
}

// The message the reader refuses the document with; empty when it reads it.
std::string RefusalOf(pugi::xml_node aDocument) {
  try {
    LoadDocument(aDocument, /*aLoadPE=*/false, DocumentOptions{});
    return {};
  } catch (const std::exception& e) {
    return e.what();
  }
}

}  // namespace

void CheckBasketFile(const std::string& aFileName) {
  const XmlFile lFile(aFileName);
  const pugi::xml_node lRoot = lFile.Root();
  const pugi::xml_node lDocument =
      std::string_view(lRoot.name()) == "PromoDocument" ? lRoot : lRoot.child("PromoDocument");
  if (!lDocument)
    throw std::runtime_error(lFile.Where(lRoot) + ": no PromoDocument element (the root is <" + lRoot.name() + ">)");
  const std::string lRefusal = RefusalOf(lDocument);
  if (lRefusal.empty()) return;
  // The line the refusal comes from is the one that, alone in the basket, is refused the same way.
  for (const pugi::xml_node lLine : lDocument.child("Lines").children("Line")) {
    pugi::xml_document lAlone;
    pugi::xml_node lCopy = lAlone.append_copy(lDocument);
    pugi::xml_node lLines = lCopy.child("Lines");
    while (lLines.first_child()) lLines.remove_child(lLines.first_child());
    lLines.append_copy(lLine);
    if (RefusalOf(lCopy) == lRefusal)
      throw std::runtime_error(lFile.Where(lLine) + ": line " + lLine.child("Id").text().get() + ": " +
                               OneLine(lRefusal));
  }
  throw std::runtime_error(lFile.Where(lDocument) + ": " + OneLine(lRefusal));
}

}  // namespace promoe
