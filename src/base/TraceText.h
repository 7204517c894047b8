#pragma once

#include <charconv>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "base/Currency.h"

namespace promoe {

// Trace lines are written piece by piece straight into one line buffer, so a line costs no
// temporary strings: texts as they stand, integers in decimal, booleans as "1" or "0", characters
// as themselves and Currency in its shortest decimal form. Any other piece type supplies an
// AppendTraceText(std::string&, const T&) found by argument-dependent look-up.

inline void AppendTraceText(std::string& aOut, Currency aValue) { aValue.AppendTo(aOut); }

// An upper-cased copy of a text, made only when the line is written.
struct UpperText {
  std::string_view fText;
};
void AppendTraceText(std::string& aOut, UpperText aText);

// Texts joined by commas.
struct CommaList {
  const std::vector<std::string>& fTexts;
};
void AppendTraceText(std::string& aOut, const CommaList& aList);

template <class T>
void AppendTracePart(std::string& aOut, const T& aPart) {
  if constexpr (std::is_same_v<T, bool>) {
    aOut += aPart ? '1' : '0';
  } else if constexpr (std::is_same_v<T, char>) {
    aOut += aPart;
  } else if constexpr (std::is_integral_v<T>) {
    char lDigits[24];
    const auto lEnd = std::to_chars(lDigits, lDigits + sizeof lDigits, aPart).ptr;
    aOut.append(lDigits, static_cast<size_t>(lEnd - lDigits));
  } else if constexpr (std::is_convertible_v<const T&, std::string_view>) {
    aOut += std::string_view(aPart);
  } else {
    AppendTraceText(aOut, aPart);
  }
}

template <class... T>
void AppendTraceParts(std::string& aOut, const T&... aParts) {
  (AppendTracePart(aOut, aParts), ...);
}

}  // namespace promoe
