#pragma once

#include <pugixml.hpp>
#include <string>

namespace promoe {

// An XML file read whole and parsed, kept with its text so that any node can be placed by line and
// column in a message ("basket.xml:12:7: ...").
class XmlFile {
 public:
  // Throws std::runtime_error "NAME: cannot be read: <the system's reason>" or "NAME:LINE:COLUMN: <parser's
  // description>".
  explicit XmlFile(std::string aFileName);
  XmlFile(const XmlFile&) = delete;
  XmlFile& operator=(const XmlFile&) = delete;

  const std::string& FileName() const { return fFileName; }
  const std::string& Text() const { return fText; }
  pugi::xml_node Root() const { return fXml.document_element(); }
  // "NAME:LINE:COLUMN" of the node, or "NAME" when the node is empty.
  std::string Where(const pugi::xml_node& aNode) const;

 private:
  std::string WhereOffset(ptrdiff_t aOffset) const;

  std::string fFileName;
  std::string fText;
  pugi::xml_document fXml;
};

}  // namespace promoe
