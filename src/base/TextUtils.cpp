#include "base/TextUtils.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <limits>
#include <stdexcept>
#include <utility>

namespace promoe {

namespace {

constexpr char32_t kReplacement = 0xFFFD;

bool IsContinuation(unsigned char aByte) { return (aByte & 0xC0) == 0x80; }

// Reads one code point at aPos and moves aPos past it. An ill-formed sequence gives U+FFFD and
// consumes only its maximal ill-formed prefix, so a byte that cannot continue it starts the next read.
char32_t DecodeNext(std::string_view aText, size_t& aPos) {
  const auto lLead = static_cast<unsigned char>(aText[aPos++]);
  if (lLead < 0x80) return lLead;
  int lCount;
  char32_t lCode;
  unsigned char lLow = 0x80, lHigh = 0xBF;
  if (lLead >= 0xC2 && lLead <= 0xDF) {
    lCount = 1;
    lCode = lLead & 0x1F;
  } else if (lLead >= 0xE0 && lLead <= 0xEF) {
    lCount = 2;
    lCode = lLead & 0x0F;
    if (lLead == 0xE0) lLow = 0xA0;   // no overlong forms
    if (lLead == 0xED) lHigh = 0x9F;  // no surrogates
  } else if (lLead >= 0xF0 && lLead <= 0xF4) {
    lCount = 3;
    lCode = lLead & 0x07;
    if (lLead == 0xF0) lLow = 0x90;
    if (lLead == 0xF4) lHigh = 0x8F;  // nothing above U+10FFFF
  } else {
    return kReplacement;
  }
  for (int i = 0; i < lCount; ++i) {
    if (aPos >= aText.size()) return kReplacement;
    const auto lByte = static_cast<unsigned char>(aText[aPos]);
    if (lByte < lLow || lByte > lHigh) return kReplacement;
    lLow = 0x80;
    lHigh = 0xBF;
    lCode = (lCode << 6) | (lByte & 0x3F);
    ++aPos;
  }
  return lCode;
}

void AppendUtf8(std::string& aText, char32_t aCode) {
  if (aCode < 0x80) {
    aText += static_cast<char>(aCode);
  } else if (aCode < 0x800) {
    aText += static_cast<char>(0xC0 | (aCode >> 6));
    aText += static_cast<char>(0x80 | (aCode & 0x3F));
  } else if (aCode < 0x10000) {
    aText += static_cast<char>(0xE0 | (aCode >> 12));
    aText += static_cast<char>(0x80 | ((aCode >> 6) & 0x3F));
    aText += static_cast<char>(0x80 | (aCode & 0x3F));
  } else {
    aText += static_cast<char>(0xF0 | (aCode >> 18));
    aText += static_cast<char>(0x80 | ((aCode >> 12) & 0x3F));
    aText += static_cast<char>(0x80 | ((aCode >> 6) & 0x3F));
    aText += static_cast<char>(0x80 | (aCode & 0x3F));
  }
}

size_t Utf16Length(char32_t aCode) { return aCode >= 0x10000 ? 2 : 1; }

// The first and second UTF-16 code units of a code point (second 0 inside the BMP).
std::pair<char16_t, char16_t> Utf16Units(char32_t aCode) {
  if (aCode < 0x10000) return {static_cast<char16_t>(aCode), 0};
  aCode -= 0x10000;
  return {static_cast<char16_t>(0xD800 + (aCode >> 10)), static_cast<char16_t>(0xDC00 + (aCode & 0x3FF))};
}

// Walks aText as UTF-16: aAsciiRun(bytes, size) for each run of ASCII, aCodePoint(first, second) with the
// code units of each other code point (second 0 for one unit). XML answers are nearly all ASCII: a run
// is found eight bytes at a time and handed on whole, for a copy loop the compiler vectorises.
template <class AsciiRun, class CodePoint>
void WalkAsUtf16(std::string_view aText, AsciiRun aAsciiRun, CodePoint aCodePoint) {
  const auto lBytes = reinterpret_cast<const unsigned char*>(aText.data());
  const size_t lSize = aText.size();
  size_t i = 0;
  while (i < lSize) {
    size_t lRunEnd = i;
    for (uint64_t lWord; lRunEnd + sizeof lWord <= lSize; lRunEnd += sizeof lWord) {
      std::memcpy(&lWord, lBytes + lRunEnd, sizeof lWord);
      if (lWord & 0x8080808080808080u) break;
    }
    while (lRunEnd < lSize && lBytes[lRunEnd] < 0x80) ++lRunEnd;
    if (lRunEnd > i) aAsciiRun(lBytes + i, lRunEnd - i);
    i = lRunEnd;
    if (i == lSize) break;
    const auto [lFirst, lSecond] = Utf16Units(DecodeNext(aText, i));
    aCodePoint(lFirst, lSecond);
  }
}

struct CaseMapping {
  char32_t fCode;
  char32_t fMapped;
};
#include "base/CaseTables.inc"

// The mapping of aCode in a table sorted by code point; aCode itself when the table has none.
template <size_t N>
char32_t MapWith(const CaseMapping (&aTable)[N], char32_t aCode) {
  const CaseMapping* lFound =
      std::lower_bound(std::begin(aTable), std::end(aTable), aCode,
                       [](const CaseMapping& aEntry, char32_t aKey) { return aEntry.fCode < aKey; });
  return lFound != std::end(aTable) && lFound->fCode == aCode ? lFound->fMapped : aCode;
}

char32_t ToUpper(char32_t aCode) {
  if (aCode < 0x80) return aCode >= 'a' && aCode <= 'z' ? aCode - 32 : aCode;
  return MapWith(kUpperCaseMappings, aCode);
}

char32_t ToLower(char32_t aCode) {
  if (aCode < 0x80) return aCode >= 'A' && aCode <= 'Z' ? aCode + 32 : aCode;
  return MapWith(kLowerCaseMappings, aCode);
}

template <typename Map>
std::string MapCase(std::string_view aText, Map aMap) {
  std::string lResult;
  lResult.reserve(aText.size());
  for (size_t i = 0; i < aText.size();) AppendUtf8(lResult, aMap(DecodeNext(aText, i)));
  return lResult;
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

std::string GetDelimitedField(std::string_view aText, int aIndex, char aSeparator, bool aToEnd) {
  if (aIndex < 1) return {};
  size_t lStart = 0;
  for (int i = 1; i < aIndex; ++i) {
    const size_t lNext = aText.find(aSeparator, lStart);
    if (lNext == std::string_view::npos) return {};
    lStart = lNext + 1;
  }
  if (aToEnd) return std::string(aText.substr(lStart));
  const size_t lEnd = aText.find(aSeparator, lStart);
  return std::string(aText.substr(lStart, lEnd == std::string_view::npos ? std::string_view::npos : lEnd - lStart));
}

std::string SanitizeFileName(std::string_view aText) {
  std::string lResult(aText);
  for (char& c : lResult)
    if (std::string_view("\\/:*?\"<>|").find(c) != std::string_view::npos) c = '-';
  return lResult;
}

size_t Utf16Length(std::string_view aText) {
  size_t lLength = 0;
  WalkAsUtf16(
      aText, [&](const unsigned char*, size_t aSize) { lLength += aSize; },
      [&](char16_t, char16_t aSecond) { lLength += aSecond ? 2 : 1; });
  return lLength;
}

char16_t* Utf8ToUtf16(std::string_view aText, char16_t* aOut) {
  WalkAsUtf16(
      aText,
      [&](const unsigned char* aRun, size_t aSize) {
        for (size_t k = 0; k < aSize; ++k) aOut[k] = aRun[k];
        aOut += aSize;
      },
      [&](char16_t aFirst, char16_t aSecond) {
        *aOut++ = aFirst;
        if (aSecond) *aOut++ = aSecond;
      });
  return aOut;
}

std::u16string Utf8ToUtf16(std::string_view aText) {
  std::u16string lResult(Utf16Length(aText), u'\0');
  Utf8ToUtf16(aText, lResult.data());
  return lResult;
}

std::string Utf16ToUtf8(std::u16string_view aText) {
  std::string lResult;
  lResult.reserve(aText.size());
  for (size_t i = 0; i < aText.size(); ++i) {
    // A request is nearly all ASCII: a run of it is copied unit for byte in one go.
    size_t lRunEnd = i;
    while (lRunEnd < aText.size() && aText[lRunEnd] < 0x80) ++lRunEnd;
    if (lRunEnd > i) {
      const size_t lAt = lResult.size();
      lResult.resize(lAt + (lRunEnd - i));
      for (size_t k = i; k < lRunEnd; ++k) lResult[lAt + (k - i)] = static_cast<char>(aText[k]);
      i = lRunEnd;
      if (i == aText.size()) break;
    }
    const char16_t lUnit = aText[i];
    char32_t lCode = lUnit;
    if (lUnit >= 0xD800 && lUnit <= 0xDBFF && i + 1 < aText.size() && aText[i + 1] >= 0xDC00 &&
        aText[i + 1] <= 0xDFFF) {
      lCode = 0x10000 + ((static_cast<char32_t>(lUnit) - 0xD800) << 10) + (aText[i + 1] - 0xDC00);
      ++i;
    } else if (lUnit >= 0xD800 && lUnit <= 0xDFFF) {
      lCode = kReplacement;
    }
    AppendUtf8(lResult, lCode);
  }
  return lResult;
}

std::string UpperCase(std::string_view aText) { return MapCase(aText, ToUpper); }

std::string LowerCase(std::string_view aText) { return MapCase(aText, ToLower); }

bool SameText(std::string_view aLeft, std::string_view aRight) {
  // One pass over both texts while they are ASCII, where only a-z have an upper-case form of their own
  // and a byte is a code point, so a difference there decides. From the first other byte on, the rest is
  // compared through the full mapping, since some non-ASCII letters upper-case to ASCII ones.
  const auto Upper = [](unsigned char aByte) { return aByte >= 'a' && aByte <= 'z' ? aByte - 32 : aByte; };
  const size_t lCommon = std::min(aLeft.size(), aRight.size());
  size_t i = 0;
  for (; i < lCommon; ++i) {
    const auto l = static_cast<unsigned char>(aLeft[i]);
    const auto r = static_cast<unsigned char>(aRight[i]);
    if (l >= 0x80 || r >= 0x80) break;
    if (Upper(l) != Upper(r)) return false;
  }
  if (i == lCommon) {
    // The longer text goes on with at least one code point more, whatever its bytes.
    return aLeft.size() == aRight.size();
  }
  size_t j = i;
  while (i < aLeft.size() && j < aRight.size()) {
    if (ToUpper(DecodeNext(aLeft, i)) != ToUpper(DecodeNext(aRight, j))) return false;
  }
  return i == aLeft.size() && j == aRight.size();
}

int CompareOrdinalUtf16(std::string_view aLeft, std::string_view aRight) {
  // Up to the first differing byte both texts are equal; decoding resumes at the start of the
  // sequence holding that byte, which is a boundary in both texts because a byte that is not a
  // continuation byte always starts a read.
  const size_t lCommon = std::min(aLeft.size(), aRight.size());
  size_t lPos = std::mismatch(aLeft.begin(), aLeft.begin() + lCommon, aRight.begin()).first - aLeft.begin();
  const auto lInsideSequence = [&](size_t aPos) {
    return (aPos < aLeft.size() && IsContinuation(static_cast<unsigned char>(aLeft[aPos]))) ||
           (aPos < aRight.size() && IsContinuation(static_cast<unsigned char>(aRight[aPos])));
  };
  while (lPos > 0 && lInsideSequence(lPos)) --lPos;
  size_t i = lPos, j = lPos;
  while (i < aLeft.size() && j < aRight.size()) {
    const char32_t lLeft = DecodeNext(aLeft, i);
    const char32_t lRight = DecodeNext(aRight, j);
    if (lLeft != lRight) return Utf16Units(lLeft) < Utf16Units(lRight) ? -1 : 1;
  }
  if (i < aLeft.size()) return 1;
  if (j < aRight.size()) return -1;
  return 0;
}

std::string LeftUtf16(std::string_view aText, size_t aCount) {
  if (aText.size() <= aCount) return std::string(aText);  // a UTF-16 form is never longer than UTF-8
  size_t lUnits = 0;
  size_t lPos = 0;
  while (lPos < aText.size()) {
    size_t lNext = lPos;
    lUnits += Utf16Length(DecodeNext(aText, lNext));
    if (lUnits > aCount) break;
    lPos = lNext;
  }
  return std::string(aText.substr(0, lPos));
}

std::optional<int64_t> TryStrToInt(std::string_view aText) {
  size_t i = 0;
  bool lNegative = false;
  if (i < aText.size() && (aText[i] == '+' || aText[i] == '-')) lNegative = aText[i++] == '-';
  int lBase = 10;
  if (i < aText.size() && aText[i] == '$') {
    lBase = 16;
    ++i;
  } else if (i + 1 < aText.size() && aText[i] == '0' && (aText[i + 1] == 'x' || aText[i + 1] == 'X')) {
    lBase = 16;
    i += 2;
  }
  if (i == aText.size()) return std::nullopt;
  const uint64_t lLimit = static_cast<uint64_t>(std::numeric_limits<int64_t>::max()) + (lNegative ? 1 : 0);
  uint64_t lValue = 0;
  for (; i < aText.size(); ++i) {
    const int lDigit = HexDigit(aText[i]);
    if (lDigit < 0 || lDigit >= lBase) return std::nullopt;
    if (lValue > (lLimit - static_cast<uint64_t>(lDigit)) / static_cast<uint64_t>(lBase)) return std::nullopt;
    lValue = lValue * lBase + lDigit;
  }
  if (lNegative) return static_cast<int64_t>(0 - lValue);
  return static_cast<int64_t>(lValue);
}

int32_t StrToIntOrThrow(std::string_view aText) {
  const std::optional<int64_t> lValue = TryStrToInt(aText);
  if (!lValue || *lValue < std::numeric_limits<int32_t>::min() || *lValue > std::numeric_limits<int32_t>::max())
    throw std::invalid_argument("'" + std::string(aText) + "' is not a valid integer value");
  return static_cast<int32_t>(*lValue);
}

}  // namespace promoe
