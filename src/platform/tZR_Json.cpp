/*
 * Wraps one JSON document and reads typed values from it by dotted path, relative to a given
 * parent or to the root. Load or SetJSON installs the document; GetValue walks the path, and the
 * typed getters convert what it finds. There are two kinds of getter: those for text, integers,
 * amounts and objects answer a missing value with an empty result, while those for arrays,
 * Booleans, dates and times go through Required and throw. Text writes the document back as pure
 * ASCII. Pointers handed out point into the held document and end with the next Load or SetJSON.
 */
#include "platform/tZR_Json.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace promoe {

namespace {

// Whole number with an optional sign, nothing else.
std::optional<int32_t> ParseInt32(std::string_view aText) {
  // from_chars refuses a leading plus, so it is removed first. The check for a minus behind it
  // keeps "+-5" from passing as -5.
  const bool lPlus = !aText.empty() && aText.front() == '+';
  if (lPlus) aText.remove_prefix(1);
  if (aText.empty() || (lPlus && aText.front() == '-')) return std::nullopt;
  int32_t lValue = 0;
  const auto [lEnd, lError] = std::from_chars(aText.data(), aText.data() + aText.size(), lValue);
  if (lError != std::errc() || lEnd != aText.data() + aText.size()) return std::nullopt;
  return lValue;
}

// Shortest text that reads back as the same double, in plain decimal notation so that the
// Currency reader takes it ("0.00001", never "1e-05").
std::string FloatText(double aValue) {
  // Fixed notation of a very large or very small double runs to more than 300 characters, which is
  // why the buffer is this big.
  char lBuffer[512];
  const auto [lEnd, lError] = std::to_chars(lBuffer, lBuffer + sizeof lBuffer, aValue, std::chars_format::fixed);
  if (lError != std::errc()) return {};
  return std::string(lBuffer, lEnd);
}

// Null, objects, arrays and a null pointer all give the empty text, so callers cannot tell them
// from an empty string.
template <typename Value>
std::string ValueText(const Value* aValue) {
  if (aValue == nullptr) return {};
  switch (aValue->type()) {
    case Value::value_t::string:
      return aValue->template get_ref<const std::string&>();
    case Value::value_t::boolean:
      return aValue->template get<bool>() ? "true" : "false";
    case Value::value_t::number_integer:
      return std::to_string(aValue->template get<int64_t>());
    case Value::value_t::number_unsigned:
      return std::to_string(aValue->template get<uint64_t>());
    case Value::value_t::number_float:
      return FloatText(aValue->template get<double>());
    default:
      return {};
  }
}

// Empty fields are kept: "08::15" gives "08", "" and "15", and an empty text gives one empty
// field. The results are views into aText, which must outlive them.
std::vector<std::string_view> SplitFields(std::string_view aText, char aDelimiter) {
  std::vector<std::string_view> lFields;
  size_t lStart = 0;
  for (;;) {
    const size_t lEnd = aText.find(aDelimiter, lStart);
    lFields.push_back(aText.substr(lStart, lEnd == std::string_view::npos ? std::string_view::npos : lEnd - lStart));
    if (lEnd == std::string_view::npos) return lFields;
    lStart = lEnd + 1;
  }
}

// Writes exactly four hex digits, highest first, so aUnit must fit in 16 bits; larger code points
// have to be split by the caller.
void AppendUnicodeEscape(std::string& aOut, uint32_t aUnit) {
  static constexpr char kHex[] = "0123456789abcdef";
  aOut += "\\u";
  for (int lShift = 12; lShift >= 0; lShift -= 4) aOut += kHex[(aUnit >> lShift) & 0xF];
}

// Rewrites serializer output so that every character below 32 or above 127 is a \u escape:
// the short escapes (\n, \t...) become \u00XX and UTF-8 sequences become UTF-16 escapes.
std::string EscapeToAscii(const std::string& aText) {
  std::string lOut;
  lOut.reserve(aText.size());
  for (size_t i = 0; i < aText.size();) {
    const unsigned char c = static_cast<unsigned char>(aText[i]);
    // A backslash is consumed together with the character after it. In an escaped backslash
    // followed by the letter n, the first pair is copied whole and the n stays a letter; taken one
    // at a time, the second backslash and the n would look like a line feed.
    if (c == '\\' && i + 1 < aText.size()) {
      const char lNext = aText[i + 1];
      const char* const kShort = "btnfr";
      static constexpr uint32_t kCodes[] = {0x08, 0x09, 0x0A, 0x0C, 0x0D};
      const char* lFound = std::char_traits<char>::find(kShort, 5, lNext);
      if (lFound != nullptr) {
        AppendUnicodeEscape(lOut, kCodes[lFound - kShort]);
      } else {
        lOut.append(aText, i, 2);
      }
      i += 2;
      continue;
    }
    if (c < 0x80) {
      lOut += static_cast<char>(c);
      ++i;
      continue;
    }
    // The serializer wrote valid UTF-8 (invalid input bytes were replaced), so the length is exact.
    const size_t lLength = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : 2;
    // The shift leaves the payload bits of the lead byte: five, four or three for lengths 2, 3 and
    // 4. For "€", bytes E2 82 AC, it gives 2, and the loop goes on to 0x82 and 0x20AC.
    uint32_t lCodePoint = c & (0x7F >> lLength);
    for (size_t k = 1; k < lLength && i + k < aText.size(); ++k)
      lCodePoint = (lCodePoint << 6) | (static_cast<unsigned char>(aText[i + k]) & 0x3F);
    if (lCodePoint > 0xFFFF) {
      lCodePoint -= 0x10000;
      AppendUnicodeEscape(lOut, 0xD800 + (lCodePoint >> 10));
      AppendUnicodeEscape(lOut, 0xDC00 + (lCodePoint & 0x3FF));
    } else {
      AppendUnicodeEscape(lOut, lCodePoint);
    }
    i += lLength;
  }
  return lOut;
}

[[noreturn]] void ThrowMissing(std::string_view aPath) {
  throw std::runtime_error("JSON value not found: " + std::string(aPath));
}

}  // namespace

// A new instance holds an empty object, not nothing, so values can be asked for at once and Text
// gives "{}".
template <typename DeferredCurrency>
BasicJson<DeferredCurrency>::BasicJson() : fJSON(std::make_unique<Value>(Value::object())) {}
template <typename DeferredCurrency>
BasicJson<DeferredCurrency>::~BasicJson() = default;
template <typename DeferredCurrency>
BasicJson<DeferredCurrency>::BasicJson(BasicJson&&) noexcept = default;
template <typename DeferredCurrency>
BasicJson<DeferredCurrency>& BasicJson<DeferredCurrency>::operator=(BasicJson&&) noexcept = default;

// The old document is dropped first. Text that is not valid JSON therefore leaves no document and
// raises no exception, while valid JSON of another kind than object or array throws.
template <typename DeferredCurrency>
void BasicJson<DeferredCurrency>::Load(std::string_view aJSon) {
  fJSON.reset();
  std::string lWrapped;
  // An array is wrapped to give the document an object as its root: [1,2] becomes {"array":[1,2]}
  // and is reached by the path "array". The bracket must be the very first character. lWrapped is
  // declared outside this block because aJSon views it during the parse.
  if (!aJSon.empty() && aJSon.front() == '[') {
    lWrapped.reserve(aJSon.size() + 10);
    lWrapped.append("{\"array\":").append(aJSon).append("}");
    aJSon = lWrapped;
  }
  Value lParsed = Value::parse(aJSon.begin(), aJSon.end(), nullptr, false);
  if (lParsed.is_discarded()) return;
  if (!lParsed.is_object()) throw std::runtime_error("JSON text is not an object");
  fJSON = std::make_unique<Value>(std::move(lParsed));
}

// Takes a value of any kind, without Load's demand for an object; on another kind a lookup by name
// finds nothing.
template <typename DeferredCurrency>
void BasicJson<DeferredCurrency>::SetJSON(Value aValue) {
  fJSON = std::make_unique<Value>(std::move(aValue));
}

template <typename DeferredCurrency>
std::string BasicJson<DeferredCurrency>::Text() const {
  if (!fJSON) return {};
  // Compact output with UTF-8 left as it is, since EscapeToAscii does the escaping. The replace
  // handler puts U+FFFD for invalid bytes, where the default would throw.
  return EscapeToAscii(fJSON->dump(-1, ' ', false, Value::error_handler_t::replace));
}

// A null parent stands for the root, and having no document is an error here, whereas GetValue
// answers it with null.
template <typename DeferredCurrency>
const typename BasicJson<DeferredCurrency>::Value& BasicJson<DeferredCurrency>::Parent(
    const Value* aParentObject) const {
  if (aParentObject != nullptr) return *aParentObject;
  if (!fJSON) throw std::runtime_error("No JSON document loaded");
  return *fJSON;
}

template <typename DeferredCurrency>
const typename BasicJson<DeferredCurrency>::Value& BasicJson<DeferredCurrency>::Required(const Value* aParentObject,
                                                                                         std::string_view aPath) const {
  const Value* lValue = GetValue(&Parent(aParentObject), aPath);
  if (lValue == nullptr) ThrowMissing(aPath);
  return *lValue;
}

// aPath is taken as one member name, so a dot in it does not descend. A member of any type counts,
// null included.
template <typename DeferredCurrency>
bool BasicJson<DeferredCurrency>::ObjectExists(const Value* aParentObject, std::string_view aPath) const {
  const Value& lParent = Parent(aParentObject);
  return lParent.is_object() && lParent.find(aPath) != lParent.end();
}

// For "a.b" it finds "a" in the parent and "b" in that. A missing step, or one that leads through
// something other than an object, gives null. An empty path gives the parent itself.
template <typename DeferredCurrency>
const typename BasicJson<DeferredCurrency>::Value* BasicJson<DeferredCurrency>::GetValue(const Value* aParentObject,
                                                                                         std::string_view aPath) const {
  const Value* lCurrent = aParentObject != nullptr ? aParentObject : fJSON.get();
  if (lCurrent == nullptr || aPath.empty()) return lCurrent;
  // Each step of the path in place: a record's reader asks this for every member it reads.
  for (size_t lStart = 0;;) {
    const size_t lDot = aPath.find('.', lStart);
    const std::string_view lName = aPath.substr(lStart, lDot == std::string_view::npos ? lDot : lDot - lStart);
    if (!lCurrent->is_object()) return nullptr;
    const auto lFound = lCurrent->find(lName);
    if (lFound == lCurrent->end()) return nullptr;
    lCurrent = &*lFound;
    if (lDot == std::string_view::npos) return lCurrent;
    lStart = lDot + 1;
  }
}

template <typename DeferredCurrency>
const typename BasicJson<DeferredCurrency>::Value* BasicJson<DeferredCurrency>::GetObject(
    const Value* aParentObject, std::string_view aPath) const {
  const Value* lValue = GetValue(aParentObject, aPath);
  return lValue != nullptr && lValue->is_object() ? lValue : nullptr;
}

// A missing value throws, but one of another type gives null, so the result still has to be
// checked.
template <typename DeferredCurrency>
const typename BasicJson<DeferredCurrency>::Value* BasicJson<DeferredCurrency>::GetArray(const Value* aParentObject,
                                                                                         std::string_view aPath) const {
  const Value& lValue = Required(aParentObject, aPath);
  return lValue.is_array() ? &lValue : nullptr;
}

template <typename DeferredCurrency>
std::string BasicJson<DeferredCurrency>::GetString(const Value* aParentObject, std::string_view aPath) const {
  return ValueText(GetValue(aParentObject, aPath));
}

// Anything that does not fit gives 0: a missing value, a Boolean, text that is not a whole number,
// or a number outside the int32 range.
template <typename DeferredCurrency>
int32_t BasicJson<DeferredCurrency>::GetInteger(const Value* aParentObject, std::string_view aPath) const {
  const Value* lValue = GetValue(aParentObject, aPath);
  if (lValue == nullptr) return 0;
  constexpr int64_t kMin = std::numeric_limits<int32_t>::min();
  constexpr int64_t kMax = std::numeric_limits<int32_t>::max();
  switch (lValue->type()) {
    // The parser stores negative whole numbers as signed and the others as unsigned, so both cases
    // are needed, each compared in its own type to avoid a wrap.
    case Value::value_t::number_integer: {
      const int64_t lNumber = lValue->template get<int64_t>();
      return lNumber >= kMin && lNumber <= kMax ? static_cast<int32_t>(lNumber) : 0;
    }
    case Value::value_t::number_unsigned: {
      const uint64_t lNumber = lValue->template get<uint64_t>();
      return lNumber <= static_cast<uint64_t>(kMax) ? static_cast<int32_t>(lNumber) : 0;
    }
    case Value::value_t::number_float: {
      // Cut toward zero before the range check: 12.9 gives 12 and -0.5 gives 0. The check has to
      // come before the cast, which is undefined for a double out of range.
      const double lNumber = std::trunc(lValue->template get<double>());
      return lNumber >= kMin && lNumber <= kMax ? static_cast<int32_t>(lNumber) : 0;
    }
    case Value::value_t::string:
      return ParseInt32(lValue->template get_ref<const std::string&>()).value_or(0);
    default:
      return 0;
  }
}

// Goes through the text form, so a number and a string are read alike; a missing or unreadable
// amount becomes the default Currency.
template <typename DeferredCurrency>
Currency BasicJson<DeferredCurrency>::GetCurrency(const Value* aParentObject, std::string_view aPath) const {
  return Currency::Parse(GetString(aParentObject, aPath)).value_or(Currency());
}

// Takes true and false, or those words as a string in any case. Null, numbers and other text
// throw, so a doubtful value is not silently read as false.
template <typename DeferredCurrency>
bool BasicJson<DeferredCurrency>::GetBoolean(const Value* aParentObject, std::string_view aPath) const {
  const Value& lValue = Required(aParentObject, aPath);
  if (lValue.is_boolean()) return lValue.template get<bool>();
  if (lValue.is_string()) {
    std::string lText = lValue.template get<std::string>();
    for (char& c : lText) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : c);
    if (lText == "true") return true;
    if (lText == "false") return false;
  }
  throw std::runtime_error("JSON value is not a Boolean: " + std::string(aPath));
}

// The member must exist, but a null or an empty string is accepted and gives the default DateTime.
template <typename DeferredCurrency>
DateTime BasicJson<DeferredCurrency>::GetDateTime(const Value* aParentObject, std::string_view aPath) const {
  const std::string lText = ValueText(&Required(aParentObject, aPath));
  if (lText.empty()) return DateTime();
  const auto lValue = ParseIso8601ReturnUtc(lText);
  if (!lValue) throw std::runtime_error("Invalid ISO 8601 date-time \"" + lText + "\" in " + std::string(aPath));
  return *lValue;
}

template <typename DeferredCurrency>
DateTime BasicJson<DeferredCurrency>::GetDate(const Value* aParentObject, std::string_view aPath) const {
  const std::string lText = ValueText(&Required(aParentObject, aPath));
  if (lText.empty()) return DateTime();
  // Midnight is added so that the date-time parser can read a bare date: "2024-05-01" becomes
  // "2024-05-01T00:00:00.000".
  const auto lValue = ParseIso8601ReturnUtc(lText + "T00:00:00.000");
  if (!lValue) throw std::runtime_error("Invalid ISO 8601 date \"" + lText + "\" in " + std::string(aPath));
  return *lValue;
}

template <typename DeferredCurrency>
DateTime BasicJson<DeferredCurrency>::GetTime(const Value* aParentObject, std::string_view aPath) const {
  std::string lText;
  for (const char c : ValueText(&Required(aParentObject, aPath))) {
    // Dropping "Z" and turning the point into a colon lets one split yield all parts:
    // "08:30:15.250Z" becomes "08:30:15:250".
    if (c != 'Z') lText += c == '.' ? ':' : c;
  }
  if (lText.empty()) return DateTime();
  const std::vector<std::string_view> lFields = SplitFields(lText, ':');
  int32_t lParts[4] = {0, 0, 0, 0};
  for (size_t i = 0; i < 4; ++i) {
    const bool lMissing = i >= lFields.size() || lFields[i].empty();
    // Only the fourth part, the milliseconds, may be absent or empty. "08:30" has no seconds and
    // throws.
    if (i == 3 && lMissing) break;
    const auto lNumber = lMissing ? std::nullopt : ParseInt32(lFields[i]);
    if (!lNumber) throw std::runtime_error("Invalid time \"" + lText + "\" in " + std::string(aPath));
    lParts[i] = *lNumber;
  }
  const auto [lHour, lMinute, lSecond, lMillisecond] = lParts;
  // ParseInt32 accepts a sign, so the lower bounds are needed as well as the upper ones.
  if (lHour < 0 || lHour > 23 || lMinute < 0 || lMinute > 59 || lSecond < 0 || lSecond > 59 || lMillisecond < 0 ||
      lMillisecond > 999)
    throw std::runtime_error("Invalid time \"" + lText + "\" in " + std::string(aPath));
  // 08:30:15.250 is 30,615 seconds and 250 milliseconds, so 30,615,250 is divided by the
  // milliseconds of a day.
  return DateTime((((lHour * 60.0 + lMinute) * 60.0 + lSecond) * 1000.0 + lMillisecond) /
                  DateTime::kMillisecondsPerDay);
}

// The members are defined in this source file, so a further JSON type needs its own line here to
// link. ordered_json keeps members in insertion order, json sorts them by name, and Text shows
// that difference.
template class BasicJson<nlohmann::ordered_json>;
template class BasicJson<nlohmann::json>;

}  // namespace promoe
