/*
 * Reads files from the tests' data directory and brings indented expected XML into the writer's
 * compact form, so that both can be compared with the output as plain text.
 */
#pragma once

#include <filesystem>
#include <fstream>
#include <pugixml.hpp>
#include <sstream>
#include <stdexcept>
#include <string>

#include "support/PugixmlText.h"
#include "support/SourceDirectory.h"

namespace promoe::test {

inline std::string ReadDataFile(const std::string& aName) {
  const std::filesystem::path lPath = SourceDirectory() / "tests" / "document" / "data" / aName;
  // Binary mode keeps line ends as they are in the file; text mode on Windows would turn CRLF into
  // LF.
  std::ifstream lFile(lPath, std::ios::binary);
  if (!lFile) throw std::runtime_error("cannot open " + lPath.string());
  std::ostringstream lText;
  lText << lFile.rdbuf();
  return lText.str();
}

// An indented expected document in the writer's form: the same elements without the indentation.
inline std::string CompactXml(const std::string& aText) {
  // By default pugixml drops text nodes of nothing but white space, which removes the indentation.
  pugi::xml_document lXml;
  if (!lXml.load_string(aText.c_str())) throw std::runtime_error("expected text is not XML");
  return PugixmlText(lXml);
}

}  // namespace promoe::test
