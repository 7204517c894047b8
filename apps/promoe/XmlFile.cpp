/*
 * Parses a file with pugixml and turns byte offsets into "file:line:column" for messages. The text
 * is kept beside the tree because the offsets count into it.
 */
#include "XmlFile.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace promoe {

XmlFile::XmlFile(std::string aFileName) : fFileName(std::move(aFileName)) {
  std::ifstream lFile(fFileName, std::ios::binary);
  if (!lFile) throw std::runtime_error(fFileName + ": cannot be read: " + std::strerror(errno));
  std::ostringstream lText;
  lText << lFile.rdbuf();
  fText = lText.str();
  const pugi::xml_parse_result lParsed = fXml.load_buffer(fText.data(), fText.size());
  if (!lParsed) throw std::runtime_error(WhereOffset(lParsed.offset) + ": " + lParsed.description());
}

std::string XmlFile::Where(const pugi::xml_node& aNode) const {
  return aNode ? WhereOffset(aNode.offset_debug()) : fFileName;
}

// Lines and columns count from 1; a column counts characters, not bytes.
std::string XmlFile::WhereOffset(ptrdiff_t aOffset) const {
  // pugixml gives -1 for a node whose offset it does not know; the file name alone is returned
  // then.
  if (aOffset < 0) return fFileName;
  size_t lLine = 1;
  size_t lColumn = 1;
  const size_t lEnd = std::min(static_cast<size_t>(aOffset), fText.size());
  for (size_t lIndex = 0; lIndex < lEnd; ++lIndex) {
    const unsigned char lByte = fText[lIndex];
    if (lByte == '\n') {
      ++lLine;
      lColumn = 1;
    } else if ((lByte & 0xC0) != 0x80) {
      ++lColumn;
    }
  }
  return fFileName + ":" + std::to_string(lLine) + ":" + std::to_string(lColumn);
}

}  // namespace promoe
