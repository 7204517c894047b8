/*
 * Runs the text helpers over tables of inputs and expected results: delimited fields, file names,
 * conversion between UTF-8 and UTF-16, case mapping, comparison, cutting and integer parsing. Each
 * case names itself in a trace, so a failure inside a loop shows which row it came from. Where a
 * helper has an inverse or a mirror, the same row is checked both ways. The ordering test also
 * leans on Utf8ToUtf16, so an error in that conversion can show up there too.
 */
#include "base/TextUtils.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace promoe {
namespace {

TEST(TextUtils, GetDelimitedField) {
  struct Case {
    const char* text;
    int index;
    bool toEnd;
    const char* field;
  };
  // Fields count from 1: index 0 and an index past the last field both give an empty text. With
  // toEnd the rest comes back with its delimiters, so field 2 of "a;b;c" is "b;c".
  const Case kCases[] = {
      {"a;b;c", 2, false, "b"}, {"a;b;c", 2, true, "b;c"}, {"a;b;c", 4, false, ""}, {"a;b;c", 1, false, "a"},
      {"a;b;c", 3, true, "c"},  {"a;;c", 2, false, ""},    {"", 1, false, ""},      {"a;b", 0, false, ""},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(std::string(c.text) + " #" + std::to_string(c.index) + (c.toEnd ? " to end" : ""));
    EXPECT_EQ(GetDelimitedField(c.text, c.index, ';', c.toEnd), c.field);
  }
}

TEST(TextUtils, SanitizeFileNameReplacesTheNineReservedCharacters) {
  // The raw string holds each reserved character once between letters, so a character dropped
  // instead of replaced would shift the result. Spaces, dots and accented letters stay as they
  // are.
  EXPECT_EQ(SanitizeFileName(R"(a\b/c:d*e?f"g<h>i|j)"), "a-b-c-d-e-f-g-h-i-j");
  EXPECT_EQ(SanitizeFileName("PROMO 01.été"), "PROMO 01.été");
}

TEST(TextUtils, Utf16RoundTripAndReplacement) {
  struct Case {
    const char* name;
    std::string utf8;
    std::u16string utf16;
  };
  const Case kCases[] = {
      {"ascii", "abc", u"abc"},
      {"two and three bytes", "\xC3\xA9\xE2\x82\xAC", u"\u00E9\u20AC"},
      {"four bytes", "\xF0\x9F\x98\x80", u"\U0001F600"},
      // Longer than the eight bytes widened at a time, with sequences across their edges.
      {"words of ascii", "<Answer>caf\xC3\xA9 \xF0\x9F\x98\x80 and the rest</Answer>",
       u"<Answer>caf\u00E9 \U0001F600 and the rest</Answer>"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Utf8ToUtf16(c.utf8), c.utf16);
    EXPECT_EQ(Utf16ToUtf8(c.utf16), c.utf8);
  }
  struct Bad {
    const char* name;
    std::string utf8;
    std::u16string utf16;
  };
  // The number of U+FFFD matters as well as their place. A sequence that began validly but was cut
  // short gives one for all its bytes, so E2 82 before "z" gives one. Bytes that can't form a
  // valid start give one each: ED A0 80 would be a surrogate and gives three.
  const Bad kBad[] = {
      {"stray continuation", "a\x80z", u"a\uFFFDz"},
      {"truncated sequence", "a\xE2\x82z", u"a\uFFFDz"},
      {"overlong", "\xC0\xAF", u"\uFFFD\uFFFD"},
      {"encoded surrogate", "\xED\xA0\x80", u"\uFFFD\uFFFD\uFFFD"},
      {"above U+10FFFF", "\xF4\x90\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD"},
      {"cut at the end", "\xF0\x9F\x98", u"\uFFFD"},
      {"cut after words of ascii", "<Answer>12345678\xE2\x82", u"<Answer>12345678\uFFFD"},
  };
  for (const Bad& c : kBad) {
    SCOPED_TRACE(c.name);
    // Checked in this direction only, since the replaced bytes can't be got back from U+FFFD.
    EXPECT_EQ(Utf8ToUtf16(c.utf8), c.utf16);
  }
  // A surrogate without its partner has no valid UTF-8 form and becomes U+FFFD, the bytes EF BF
  // BD, whether it is a high one between letters or a low one alone.
  EXPECT_EQ(Utf16ToUtf8(std::u16string(u"a") + char16_t(0xD800) + u"b"), "a\uFFFDb");
  EXPECT_EQ(Utf16ToUtf8(std::u16string(1, char16_t(0xDC00))), "\xEF\xBF\xBD");
}

TEST(TextUtils, CaseMappingCoversNonAsciiLetters) {
  struct Case {
    const char* lower;
    const char* upper;
  };
  const Case kCases[] = {
      {"promo été", "PROMO ÉTÉ"},
      {"straße", "STRAßE"},  // no one-letter upper case of ß
      {"αβγ ω", "ΑΒΓ Ω"},
      {"ѳ\xF0\x90\x90\xA8", "Ѳ\xF0\x90\x90\x80"},  // Deseret, above U+FFFF
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.lower);
    EXPECT_EQ(UpperCase(c.lower), c.upper);
    EXPECT_EQ(LowerCase(c.upper), c.lower);
  }
  // Kept out of the table because it can't be reversed: σ and the final form ς share the capital
  // Σ, so lower-casing "ΣΣ" could not give both back.
  EXPECT_EQ(UpperCase("σς"), "ΣΣ");
}

TEST(TextUtils, SameText) {
  struct Case {
    const char* left;
    const char* right;
    bool same;
  };
  // Texts are the same when their upper case is: σ and ς meet in Σ, and dotless ı meets i in I.
  // Accents still count, so "é" differs from "e".
  const Case kCases[] = {
      {"Product", "PRODUCT", true},
      {"café", "CAFÉ", true},
      {"ΟΔΟΣ", "οδος", true},
      {"οδος", "οδοσ", true},
      {"αβγ", "ΑΒΔ", false},
      {"abc", "abcd", false},
      {"", "", true},
      {"é", "e", false},
      // An ASCII start, then a letter that upper-cases to ASCII: the rest goes through the full mapping.
      {"pıd", "PID", true},
      {"Cafe", "CAFÉ", false},
      {"ab", "abé", false},
      {"product", "coupon", false},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(std::string(c.left) + " / " + c.right);
    EXPECT_EQ(SameText(c.left, c.right), c.same);
  }
}

TEST(TextUtils, CompareOrdinalUtf16FollowsCodeUnits) {
  struct Case {
    const char* name;
    std::string left;
    std::string right;
    int sign;
  };
  const Case kCases[] = {
      {"ascii", "A", "B", -1},
      {"prefix", "AB", "ABC", -1},
      {"equal", "é", "é", 0},
      {"bmp order", "z", "é", -1},
      // U+10000 is D800 DC00 in UTF-16, below U+E000, though its UTF-8 form sorts above.
      {"above FFFF against private use", "\xF0\x90\x80\x80", "\xEE\x80\x80", -1},
      {"above FFFF against FFFD", "x\xF0\x9F\x98\x80", "x\xEF\xBF\xBD", -1},
      {"differ in a continuation byte", "\xC3\xA9", "\xC3\xA8", 1},
      {"truncated against whole", "\xC3", "\xC3\xA9", 1},
      {"two above FFFF", "\xF0\x9F\x98\x80", "\xF0\x9F\x98\x81", -1},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    const int lResult = CompareOrdinalUtf16(c.left, c.right);
    // Reduces the result to -1, 0 or 1, because only its sign is expected: a result of 5 gives 1 -
    // 0 = 1.
    EXPECT_EQ((lResult > 0) - (lResult < 0), c.sign);
    const int lReverse = CompareOrdinalUtf16(c.right, c.left);
    EXPECT_EQ((lReverse > 0) - (lReverse < 0), -c.sign);
    // The order must agree with comparing the converted texts, malformed input included. A lone C3
    // converts to U+FFFD, which is above the U+00E9 of the whole sequence, hence the sign 1 for
    // the truncated case.
    const int lUtf16 = Utf8ToUtf16(c.left).compare(Utf8ToUtf16(c.right));
    EXPECT_EQ((lUtf16 > 0) - (lUtf16 < 0), c.sign);
  }
}

TEST(TextUtils, LeftUtf16CountsCodeUnits) {
  struct Case {
    const char* name;
    std::string text;
    size_t count;
    std::string left;
  };
  // U+1F600 takes two code units, so "a", the emoji and "b" make four. A count of 3 ends just
  // after the pair, while 2 would fall inside it and gives one unit less than asked for.
  const Case kCases[] = {
      {"ascii", "abcdef", 3, "abc"},
      {"two-byte letters count one", "ééé", 2, "éé"},
      {"whole pair fits", "a\U0001F600b", 3, "a\xF0\x9F\x98\x80"},
      {"pair cut in half is left out", "a\U0001F600b", 2, "a"},
      {"zero", "abc", 0, ""},
      {"longer than the text", "é", 5, "é"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(LeftUtf16(c.text, c.count), c.left);
  }
}

TEST(TextUtils, TryStrToInt) {
  struct Case {
    const char* text;
    std::optional<int64_t> value;
  };
  // The whole text must be a number: blanks, a fraction or a sign or prefix without digits give no
  // value. Hexadecimal needs "$" or "0x", and the sign goes before the prefix, so "-$10" is -16.
  // One past INT64_MAX gives no value instead of wrapping round.
  const Case kCases[] = {
      {"42", 42},
      {"-7", -7},
      {"+7", 7},
      {"$1F", 31},
      {"0x1f", 31},
      {"-$10", -16},
      {"9223372036854775807", INT64_MAX},
      {"-9223372036854775808", INT64_MIN},
      {"9223372036854775808", std::nullopt},
      {"", std::nullopt},
      {"-", std::nullopt},
      {"$", std::nullopt},
      {" 1", std::nullopt},
      {"1 ", std::nullopt},
      {"1.5", std::nullopt},
      {"abc", std::nullopt},
      {"1F", std::nullopt},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(std::string("'") + c.text + "'");
    EXPECT_EQ(TryStrToInt(c.text), c.value);
  }
}

TEST(TextUtils, StrToIntOrThrowNamesTheText) {
  EXPECT_EQ(StrToIntOrThrow("-3"), -3);
  // 2147483648 is one past the largest 32-bit integer. TryStrToInt takes numbers of that size, but
  // here they are refused with the same message as text that is no number.
  for (const char* lText : {"x3", "2147483648", ""}) {
    SCOPED_TRACE(lText);
    try {
      StrToIntOrThrow(lText);
      ADD_FAILURE() << "no exception";
    } catch (const std::invalid_argument& e) {
      EXPECT_EQ(std::string(e.what()), std::string("'") + lText + "' is not a valid integer value");
    }
  }
}

}  // namespace
}  // namespace promoe
