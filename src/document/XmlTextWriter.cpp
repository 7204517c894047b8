#include "document/XmlTextWriter.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <stdexcept>

namespace promoe {

namespace {

enum : uint8_t { kEscapeInText = 1, kEscapeInAttribute = 2 };

// Tab, line feed and carriage return stay as they are in text; an attribute value would lose them to
// the reader's normalisation, so there they are written as references. ">" needs escaping only in text.
constexpr std::array<uint8_t, 256> kEscapeTable = [] {
  std::array<uint8_t, 256> lTable{};
  for (int c = 0; c < 32; ++c) lTable[c] = kEscapeInAttribute | kEscapeInText;
  for (int c : {'\t', '\n', '\r'}) lTable[c] = kEscapeInAttribute;
  lTable['&'] = kEscapeInText | kEscapeInAttribute;
  lTable['<'] = kEscapeInText | kEscapeInAttribute;
  lTable['>'] = kEscapeInText;
  lTable['"'] = kEscapeInAttribute;
  return lTable;
}();

// Without a character to escape in aContext.
bool NeedsNoEscape(std::string_view aValue, uint8_t aContext) {
  for (const char lChar : aValue)
    if (kEscapeTable[static_cast<unsigned char>(lChar)] & aContext) return false;
  return true;
}

}  // namespace

// What a writer with a sink holds before handing it on: small enough to stay in the processor's cache
// for the sink's pass over it.
constexpr size_t kSinkBlockLength = 32 * 1024;

// Serial 0 stays with the document, since Add counts up before use. The text is resized, not just
// reserved, because Extend hands out pointers inside its size.
XmlTextWriter::XmlTextWriter(size_t aExpectedLength) {
  fOpen.push_back({0, 0, 0});
  fText.resize(aExpectedLength);
}

XmlTextWriter::XmlTextWriter(TextSink& aSink) : fSink(&aSink) {
  fOpen.push_back({0, 0, 0});
  fText.resize(kSinkBlockLength);
}

// The text is handed on only between the pieces written, so each block ends on a whole character.
void XmlTextWriter::MakeRoom(size_t aLength) {
  if (fSink) {
    if (fLength > 0) fSink->Write(std::string_view(fText.data(), fLength));
    fLength = 0;
    if (aLength > fText.size()) fText.resize(aLength);
    return;
  }
  fText.resize(std::max(fText.size() * 2, fLength + aLength + 4096));
}

void XmlTextWriter::Put(std::string_view aText) {
  if (!aText.empty()) std::memcpy(Extend(aText.size()), aText.data(), aText.size());
}

// Copies unescaped runs whole: "a<b" becomes the run "a", then "&lt;", then the run "b". Bytes
// from 128 up have no flag and pass unchanged.
void XmlTextWriter::PutEscaped(std::string_view aValue, uint8_t aContext) {
  size_t lRunStart = 0;
  for (size_t i = 0; i < aValue.size(); ++i) {
    const auto lChar = static_cast<unsigned char>(aValue[i]);
    if ((kEscapeTable[lChar] & aContext) == 0) continue;
    Put(aValue.substr(lRunStart, i - lRunStart));
    lRunStart = i + 1;
    switch (lChar) {
      case 0:  // a NUL ends the value: XML cannot carry it
        return;
      case '&':
        Put("&amp;");
        break;
      case '<':
        Put("&lt;");
        break;
      case '>':
        Put("&gt;");
        break;
      case '"':
        Put("&quot;");
        break;
      // Just control characters below 32 get here, so two digits suffice: a tab (9) becomes
      // "&#09;".
      default: {
        char* lAt = Extend(5);
        lAt[0] = '&';
        lAt[1] = '#';
        lAt[2] = static_cast<char>('0' + lChar / 10);
        lAt[3] = static_cast<char>('0' + lChar % 10);
        lAt[4] = ';';
      }
    }
  }
  Put(aValue.substr(lRunStart));
}

void XmlTextWriter::PutStartTag(const char* aName, size_t aLength) {
  char* lAt = Extend(aLength + 1);
  lAt[0] = '<';
  std::memcpy(lAt + 1, aName, aLength);
}

void XmlTextWriter::PutEndTag(std::string_view aName) {
  char* lAt = Extend(aName.size() + 3);
  lAt[0] = '<';
  lAt[1] = '/';
  std::memcpy(lAt + 2, aName.data(), aName.size());
  lAt[aName.size() + 2] = '>';
}

XmlTextWriter::Element XmlTextWriter::Element::Add(const char* aName) const {
  XmlTextWriter& w = *fWriter;
  w.EnterContent(*this);
  const size_t lLength = std::strlen(aName);
  w.PutStartTag(aName, lLength);
  w.fStartTagOpen = true;
  // The name is kept for the end tag: the text it stands in may have gone to the sink by then.
  w.fOpen.push_back({w.fOpenNames.size(), lLength, ++w.fLastSerial});
  w.fOpenNames.append(aName, lLength);
  return Element(w, w.fOpen.size() - 1, w.fLastSerial);
}

void XmlTextWriter::Element::AddText(const char* aName, std::string_view aText) const {
  XmlTextWriter& w = *fWriter;
  w.EnterContent(*this);
  const size_t lLength = std::strlen(aName);
  if (aText.empty() || aText.front() == '\0') {
    char* lAt = w.Extend(lLength + 3);
    *lAt++ = '<';
    lAt = std::copy_n(aName, lLength, lAt);
    lAt[0] = '/';
    lAt[1] = '>';
    return;
  }
  // Nearly every value of an answer (codes, amounts, descriptions) needs no escaping: the element is
  // then written whole in one piece.
  if (NeedsNoEscape(aText, kEscapeInText)) {
    char* lAt = w.Extend(2 * lLength + aText.size() + 5);
    *lAt++ = '<';
    lAt = std::copy_n(aName, lLength, lAt);
    *lAt++ = '>';
    lAt = std::copy_n(aText.data(), aText.size(), lAt);
    *lAt++ = '<';
    *lAt++ = '/';
    lAt = std::copy_n(aName, lLength, lAt);
    *lAt = '>';
    return;
  }
  w.PutStartTag(aName, lLength);
  w.Put('>');
  w.PutEscaped(aText, kEscapeInText);
  w.PutEndTag(std::string_view(aName, lLength));
}

void XmlTextWriter::Element::AddCurrency(const char* aName, Currency aValue) const {
  XmlTextWriter& w = *fWriter;
  w.EnterContent(*this);
  const size_t lLength = std::strlen(aName);
  // Room for the longest value, the part not used given back.
  const size_t lRoom = 2 * lLength + 5 + Currency::kMaxTextLength;
  char* const lStart = w.Extend(lRoom);
  char* lAt = lStart;
  *lAt++ = '<';
  lAt = std::copy_n(aName, lLength, lAt);
  *lAt++ = '>';
  lAt = aValue.WriteTo(lAt);
  *lAt++ = '<';
  *lAt++ = '/';
  lAt = std::copy_n(aName, lLength, lAt);
  *lAt++ = '>';
  w.fLength -= lRoom - static_cast<size_t>(lAt - lStart);
}

void XmlTextWriter::Element::SetAttribute(const char* aName, std::string_view aValue) const {
  XmlTextWriter& w = *fWriter;
  // Being innermost is not enough: after AddText the element is still on top of the stack, but its
  // start tag has ended.
  if (fDepth == 0 || fDepth + 1 != w.fOpen.size() || w.fOpen[fDepth].fSerial != fSerial || !w.fStartTagOpen)
    throw std::logic_error(std::string("XML attribute ") + aName + " written after the content of its element");
  w.Put(' ');
  w.Put(aName);
  w.Put("=\"");
  w.PutEscaped(aValue, kEscapeInAttribute);
  w.Put('"');
}

void XmlTextWriter::EnterContent(const Element& aParent) {
  if (aParent.fDepth >= fOpen.size() || fOpen[aParent.fDepth].fSerial != aParent.fSerial)
    throw std::logic_error("XML element written into an element already closed");
  // Most writes go to the element written into last, which has nothing open inside it.
  if (fOpen.size() > aParent.fDepth + 1) CloseDeeperThan(aParent.fDepth);
  if (fStartTagOpen) {
    Put('>');
    fStartTagOpen = false;
  }
}

void XmlTextWriter::CloseDeeperThan(size_t aDepth) {
  while (fOpen.size() > aDepth + 1) {
    const OpenElement lClosing = fOpen.back();
    fOpen.pop_back();
    if (fStartTagOpen) {
      Put("/>");
      fStartTagOpen = false;
    } else {
      PutEndTag(std::string_view(fOpenNames).substr(lClosing.fNameAt, lClosing.fNameLength));
    }
    fOpenNames.resize(lClosing.fNameAt);
  }
}

std::string XmlTextWriter::Finish() {
  CloseDeeperThan(0);
  if (fSink) {
    if (fLength > 0) fSink->Write(std::string_view(fText.data(), fLength));
    fLength = 0;
    return {};
  }
  fText.resize(fLength);
  fLength = 0;
  std::string lText = std::move(fText);
  fText.clear();
  return lText;
}

}  // namespace promoe
