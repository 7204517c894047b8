/*
 * Keeps the entries as plain "name=value" texts and splits them at the first "=" when a name or
 * value is asked for. Values and Set go through IndexOfName, a scan from the front; Add appends
 * without looking for an entry of the same name.
 */
#include "base/NameValueList.h"

#include "base/TextUtils.h"

namespace promoe {

namespace {

std::string_view NameOf(std::string_view aText) { return aText.substr(0, aText.find('=')); }

}  // namespace

void NameValueList::Add(std::string aText) { fItems.push_back(std::move(aText)); }

std::string NameValueList::Values(std::string_view aName) const {
  const int lIndex = IndexOfName(aName);
  return lIndex < 0 ? std::string() : ValueFromIndex(static_cast<size_t>(lIndex));
}

int NameValueList::IndexOfName(std::string_view aName) const {
  for (size_t i = 0; i < fItems.size(); ++i)
    if (SameText(NameOf(fItems[i]), aName)) return static_cast<int>(i);
  return -1;
}

void NameValueList::Set(std::string_view aName, std::string_view aValue) {
  const int lIndex = IndexOfName(aName);
  if (aValue.empty()) {
    // Only the first match goes; a later entry of the same name then becomes the one that look-ups
    // find.
    if (lIndex >= 0) fItems.erase(fItems.begin() + lIndex);
    return;
  }
  std::string lText = std::string(aName) + '=' + std::string(aValue);
  if (lIndex >= 0)
    fItems[static_cast<size_t>(lIndex)] = std::move(lText);
  else
    fItems.push_back(std::move(lText));
}

std::string NameValueList::Names(size_t aIndex) const { return std::string(NameOf(fItems.at(aIndex))); }

std::string NameValueList::ValueFromIndex(size_t aIndex) const {
  // at() throws std::out_of_range for an index past the end.
  const std::string& lText = fItems.at(aIndex);
  const size_t lEqual = lText.find('=');
  return lEqual == std::string::npos ? std::string() : lText.substr(lEqual + 1);
}

}  // namespace promoe
