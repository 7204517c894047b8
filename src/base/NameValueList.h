#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace promoe {

// Ordered list of "name=value" texts: the free attributes of customers, lines, payments and benefits.
// Entries keep their insertion order. The name of an entry is its text before the first "=" (the whole
// text when it has none), its value the text after that "=". Names compare without regard to case, and
// a look-up by name finds the first entry of that name.
class NameValueList {
 public:
  using const_iterator = std::vector<std::string>::const_iterator;

  // Appends one entry as it stands ("barcode=123").
  void Add(std::string aText);
  // Value of the first entry named aName; empty when there is none.
  std::string Values(std::string_view aName) const;
  // Position of the first entry named aName; -1 when there is none.
  int IndexOfName(std::string_view aName) const;
  // Gives the first entry named aName the value aValue, or appends "aName=aValue" when there is none.
  // An empty value removes that entry instead, so an attribute without value is never listed.
  void Set(std::string_view aName, std::string_view aValue);
  void Clear() { fItems.clear(); }

  size_t Count() const { return fItems.size(); }
  bool Empty() const { return fItems.empty(); }
  // Text of entry aIndex, "name=value".
  const std::string& operator[](size_t aIndex) const { return fItems.at(aIndex); }
  std::string Names(size_t aIndex) const;
  std::string ValueFromIndex(size_t aIndex) const;

  const_iterator begin() const { return fItems.begin(); }
  const_iterator end() const { return fItems.end(); }

  bool operator==(const NameValueList&) const = default;

 private:
  std::vector<std::string> fItems;
};

}  // namespace promoe
