/*
 * Turns JSON values and query literals into one of three results: a sign (-1, 0 or 1 from Sign, or
 * whatever CompareFolded returns), a membership key, or plain text. CompareWithLiteral goes from
 * the most specific reading to the least, and a reading that fails on either side falls through to
 * the next. CompareForOrder instead settles the kinds by Rank before it looks at the contents.
 * Nothing here keeps state.
 */
#include "ValueCompare.h"

#include <charconv>

#include "CaseFold.h"
#include "IsoMoment.h"

namespace promoe::sim {

namespace {

std::optional<double> ReadNumber(std::string_view aText) {
  aText = Trim(aText);
  // std::from_chars takes a leading minus but no plus, so "+5" is cut to "5" first.
  if (!aText.empty() && aText.front() == '+') aText.remove_prefix(1);
  double lValue = 0;
  const auto [lEnd, lError] = std::from_chars(aText.data(), aText.data() + aText.size(), lValue);
  // The whole text must be consumed: "12abc" stops at "a" and gives none, not 12.
  if (aText.empty() || lError != std::errc() || lEnd != aText.data() + aText.size()) return std::nullopt;
  return lValue;
}

template <typename T>
int Sign(T aLeft, T aRight) {
  return aLeft < aRight ? -1 : (aRight < aLeft ? 1 : 0);
}

int Rank(const nlohmann::json& aValue) {
  if (aValue.is_null()) return 0;
  if (aValue.is_boolean()) return 1;
  if (aValue.is_number()) return 2;
  if (aValue.is_string()) return 3;
  return 4;
}

}  // namespace

std::string ValueText(const nlohmann::json& aValue) {
  if (aValue.is_string()) return aValue.get<std::string>();
  if (aValue.is_null()) return {};
  return aValue.dump();
}

std::optional<int> CompareWithLiteral(const nlohmann::json& aValue, const Literal& aLiteral) {
  if (aValue.is_string()) {
    const std::string& lText = aValue.get_ref<const std::string&>();
    if (LooksLikeIsoDate(aLiteral.fText)) {
      const auto lLeft = ParseIsoMoment(lText);
      const auto lRight = ParseIsoMoment(aLiteral.fText);
      if (lLeft && lRight) return Sign(*lLeft, *lRight);
    }
    // Quoting decides here: the text "10" is greater than a bare 9, but against a quoted '9' it is
    // compared as text and "1" sorts first.
    if (!aLiteral.fQuoted) {
      const auto lLeft = ReadNumber(lText);
      const auto lRight = ReadNumber(aLiteral.fText);
      if (lLeft && lRight) return Sign(*lLeft, *lRight);
    }
    return CompareFolded(lText, aLiteral.fText);
  }
  if (aValue.is_number()) {
    if (const auto lRight = ReadNumber(aLiteral.fText)) return Sign(aValue.get<double>(), *lRight);
    return CompareFolded(aValue.dump(), aLiteral.fText);
  }
  if (aValue.is_boolean()) return CompareFolded(aValue.dump(), aLiteral.fText);
  return std::nullopt;
}

int CompareForOrder(const nlohmann::json& aLeft, const nlohmann::json& aRight) {
  const int lLeftRank = Rank(aLeft);
  const int lRightRank = Rank(aRight);
  // Past this line both values have the same rank, so testing aLeft alone is enough for the reads
  // of aRight below.
  if (lLeftRank != lRightRank) return Sign(lLeftRank, lRightRank);
  if (aLeft.is_boolean()) return Sign(aLeft.get<bool>(), aRight.get<bool>());
  if (aLeft.is_number()) return Sign(aLeft.get<double>(), aRight.get<double>());
  if (aLeft.is_string()) {
    const std::string& lLeft = aLeft.get_ref<const std::string&>();
    const std::string& lRight = aRight.get_ref<const std::string&>();
    const auto lLeftMoment = ParseIsoMoment(lLeft);
    const auto lRightMoment = ParseIsoMoment(lRight);
    if (lLeftMoment && lRightMoment) return Sign(*lLeftMoment, *lRightMoment);
    return CompareFolded(lLeft, lRight);
  }
  // Two nulls tie, and so do two objects or arrays, whatever they hold.
  return 0;
}

std::optional<std::string> MembershipKey(const nlohmann::json& aValue) {
  if (aValue.is_null()) return std::nullopt;
  if (aValue.is_string()) return Fold(aValue.get_ref<const std::string&>());
  // Going through double gives 1 and 1.0 the same key, "1.000000".
  if (aValue.is_number()) return std::to_string(aValue.get<double>());
  return Fold(aValue.dump());
}

bool IsEmptyValue(const nlohmann::json& aValue) {
  return aValue.is_null() || (aValue.is_string() && aValue.get_ref<const std::string&>().empty());
}

}  // namespace promoe::sim
