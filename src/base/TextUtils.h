#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace promoe {

// Text inside the library is UTF-8. Where a result must match what the same operation gives on
// UTF-16 text (ordinal order, a cut to N code units), these helpers compute it on the UTF-8 form.
// Malformed UTF-8 is read as U+FFFD for each maximal ill-formed subsequence; nothing here throws on
// malformed input.

// The aIndex-th field (from 1) of aText split at aSeparator; with aToEnd, everything from the start
// of that field to the end of the text, separators included. A missing field gives "".
// ("a;b;c", 2, ';', false) -> "b"; ("a;b;c", 2, ';', true) -> "b;c"; ("a;b;c", 4, ';', false) -> "".
std::string GetDelimitedField(std::string_view aText, int aIndex, char aSeparator, bool aToEnd = false);

// aText with each of \ / : * ? " < > | replaced by "-", so a code can name a file.
std::string SanitizeFileName(std::string_view aText);

std::u16string Utf8ToUtf16(std::string_view aText);
// The number of UTF-16 code units Utf8ToUtf16 makes of aText.
size_t Utf16Length(std::string_view aText);
// The same written to aOut, which has room for Utf16Length(aText) code units; answers the end.
char16_t* Utf8ToUtf16(std::string_view aText, char16_t* aOut);
// A lone surrogate becomes U+FFFD.
std::string Utf16ToUtf8(std::u16string_view aText);

// Unicode simple case mapping, one code point to one code point ("é" -> "É"; "ß" stays "ß").
std::string UpperCase(std::string_view aText);
std::string LowerCase(std::string_view aText);
// Equality without regard to case: both sides compared in their upper-case mapping.
bool SameText(std::string_view aLeft, std::string_view aRight);

// <0, 0 or >0 as aLeft orders before, with or after aRight by UTF-16 code units. This differs from
// UTF-8 byte order for characters above U+FFFF against U+E000..U+FFFF.
int CompareOrdinalUtf16(std::string_view aLeft, std::string_view aRight);

// The longest prefix of aText that is at most aCount UTF-16 code units long; never splits a UTF-8
// sequence, and a character that would be cut between its two surrogates is left out whole.
std::string LeftUtf16(std::string_view aText, size_t aCount);

// Integer text: optional sign, then decimal digits, or hexadecimal digits after "$" or "0x".
// No surrounding spaces. Values outside the 64-bit range give nullopt.
std::optional<int64_t> TryStrToInt(std::string_view aText);
// As TryStrToInt for a 32-bit value; throws std::invalid_argument
// "'<text>' is not a valid integer value" otherwise.
int32_t StrToIntOrThrow(std::string_view aText);

// A flag as the logs and the trace write it: "1" or "0".
inline const char* FlagText(bool aValue) { return aValue ? "1" : "0"; }

}  // namespace promoe
