#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "base/Currency.h"
#include "base/TextSink.h"

namespace promoe {

// Writes an XML document straight as text, in document order, in the form the readers of the answers
// expect: no declaration, no indentation, an element without content in the short form <Name/>,
// text and attribute values escaped (&amp; &lt; &gt; &quot;, control characters as &#NN;).
//
// An element is open until something is written to its parent or to one of its ancestors again; the
// elements still open are closed by Finish. Writing into an element that is already closed is a fault
// of the caller and throws std::logic_error, so a misplaced write cannot produce a document of another
// shape.
class XmlTextWriter {
 public:
  class Element {
   public:
    // A child element, open for attributes and children of its own.
    Element Add(const char* aName) const;
    // A child element holding only aText (the short form when it is empty).
    void AddText(const char* aName, std::string_view aText) const;
    void AddCurrency(const char* aName, Currency aValue) const;
    // Allowed only before the element has any content.
    void SetAttribute(const char* aName, std::string_view aValue) const;

   private:
    friend class XmlTextWriter;
    Element(XmlTextWriter& aWriter, size_t aDepth, uint64_t aSerial)
        : fWriter(&aWriter), fDepth(aDepth), fSerial(aSerial) {}
    XmlTextWriter* fWriter;
    size_t fDepth;     // its place in the writer's open elements, 0 for the document
    uint64_t fSerial;  // tells it apart from a later element at the same depth
  };

  // The text is kept whole and handed over by Finish. aExpectedLength: room to make at once for the
  // text, when its length can be guessed.
  explicit XmlTextWriter(size_t aExpectedLength = 0);
  // The text goes to aSink as it is written, a few kilobytes at a time, and is never held whole.
  explicit XmlTextWriter(TextSink& aSink);
  XmlTextWriter(const XmlTextWriter&) = delete;
  XmlTextWriter& operator=(const XmlTextWriter&) = delete;

  // The document itself: its first Add is the root element.
  Element Document() { return Element(*this, 0, 0); }
  // Closes what is still open and hands the text over (to the sink, when there is one: the answer is
  // then empty); the writer starts again empty.
  std::string Finish();

 private:
  struct OpenElement {
    size_t fNameAt;  // where its name stands in fOpenNames
    size_t fNameLength;
    uint64_t fSerial;
  };

  // Closes the elements inside aParent and ends aParent's start tag.
  void EnterContent(const Element& aParent);
  void CloseDeeperThan(size_t aDepth);
  // Room for aLength more characters at the end of the text: the text is written through a pointer,
  // without a capacity check per piece.
  char* Extend(size_t aLength) {
    if (fLength + aLength > fText.size()) MakeRoom(aLength);
    char* lAt = fText.data() + fLength;
    fLength += aLength;
    return lAt;
  }
  // Hands what is written to the sink, or grows the text when there is none.
  void MakeRoom(size_t aLength);
  void Put(char aChar) { *Extend(1) = aChar; }
  void Put(std::string_view aText);
  void PutEscaped(std::string_view aValue, uint8_t aContext);
  void PutStartTag(const char* aName, size_t aLength);
  void PutEndTag(std::string_view aName);

  TextSink* fSink = nullptr;
  std::string fText;  // its first fLength characters are written and not yet handed to fSink
  size_t fLength = 0;
  std::vector<OpenElement> fOpen;  // fOpen[0] stands for the document
  std::string fOpenNames;          // the names of the open elements, one after the other
  uint64_t fLastSerial = 0;
  bool fStartTagOpen = false;  // "<Name" written, its attributes may follow
};

using XmlElement = XmlTextWriter::Element;

}  // namespace promoe
