/*
 * Stores finished log lines back to back in fText and the end of each in fEnds, whose top bit
 * marks lines carrying binary Currency values. EndLineWithValues packs the values behind the line,
 * and AppendText later turns them into decimal text at their offsets. Code that reads the raw text
 * must therefore ask HasValues first.
 */
#include "base/LogLineList.h"

#include <cstring>

namespace promoe {

namespace {

// After the CR LF of a line with values: each value's offset (4 bytes) and units (8 bytes), then their
// count (1 byte).
constexpr size_t kValueBytes = sizeof(uint32_t) + sizeof(int64_t);

}  // namespace

void LogLineList::EndLine() {
  fText.append("\r\n", 2);
  fEnds.push_back(fText.size());
}

void LogLineList::EndLineWithValues(std::span<const DeferredCurrency> aValues) {
  fText.append("\r\n", 2);
  for (const DeferredCurrency& lValue : aValues) {
    const int64_t lUnits = lValue.fValue.Units();
    char lBytes[kValueBytes];
    std::memcpy(lBytes, &lValue.fOffset, sizeof lValue.fOffset);
    std::memcpy(lBytes + sizeof lValue.fOffset, &lUnits, sizeof lUnits);
    fText.append(lBytes, kValueBytes);
  }
  // One byte holds the count, so a line can carry at most 255 values. Two values add 2 * 12 + 1 =
  // 25 bytes after the CR LF.
  fText.push_back(static_cast<char>(aValues.size()));
  fEnds.push_back(fText.size() | kHasValues);
  ++fLinesWithValues;
}

void LogLineList::Add(std::string_view aLine) {
  fText += aLine;
  EndLine();
}

bool LogLineList::HasValues(size_t aFirst, size_t aLast) const {
  if (fLinesWithValues == 0) return false;
  for (size_t lLine = aFirst; lLine < aLast; ++lLine)
    if (fEnds[lLine] & kHasValues) return true;
  return false;
}

void LogLineList::AppendText(std::string& aOut, size_t aFirst, size_t aLast) const {
  if (aFirst >= aLast) return;
  size_t lPlainFrom = Begin(aFirst);  // a run of lines without values goes in one piece
  for (size_t lLine = aFirst; lLine < aLast; ++lLine) {
    if (!(fEnds[lLine] & kHasValues)) continue;
    const size_t lBegin = Begin(lLine);
    aOut.append(fText, lPlainFrom, lBegin - lPlainFrom);
    const size_t lEnd = End(lLine);
    // The values are found backwards from the count byte. If "a=;b=" with offsets 2 and 5 is the
    // first line, it ends at 32, its values start at 32 - 1 - 24 = 7, and it goes out as "a=",
    // value, ";b=", value, CR LF.
    const auto lCount = static_cast<unsigned char>(fText[lEnd - 1]);
    const size_t lValues = lEnd - 1 - lCount * kValueBytes;
    size_t lAt = lBegin;
    for (size_t lValue = 0; lValue < lCount; ++lValue) {
      uint32_t lOffset = 0;
      int64_t lUnits = 0;
      std::memcpy(&lOffset, fText.data() + lValues + lValue * kValueBytes, sizeof lOffset);
      std::memcpy(&lUnits, fText.data() + lValues + lValue * kValueBytes + sizeof lOffset, sizeof lUnits);
      aOut.append(fText, lAt, lBegin + lOffset - lAt);
      Currency::FromUnits(lUnits).AppendTo(aOut);
      lAt = lBegin + lOffset;
    }
    aOut.append(fText, lAt, lValues - lAt);
    lPlainFrom = lEnd;
  }
  // Adds nothing when the last line carried values, since lPlainFrom then already stands at its
  // end.
  aOut.append(fText, lPlainFrom, End(aLast - 1) - lPlainFrom);
}

void LogLineList::Clear() {
  fText.clear();
  fEnds.clear();
  fLinesWithValues = 0;
}

}  // namespace promoe
