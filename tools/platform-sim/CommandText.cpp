/*
 * Parses a command line into a name and a map of arguments. The name runs to the first space;
 * after it the loop takes one name(value) at a time off the front of the rest until nothing but
 * blanks remains. Argument names are folded on storing, so lookups must pass the folded name.
 */
#include "CommandText.h"

#include "CaseFold.h"
#include "QueryError.h"

namespace promoe::sim {

std::string CommandText::Argument(const std::string& aFoldedName, const std::string& aDefault) const {
  const auto lIt = fArguments.find(aFoldedName);
  return lIt == fArguments.end() ? aDefault : lIt->second;
}

CommandText ParseCommandText(std::string_view aText) {
  aText = Trim(aText);
  const size_t lBlank = aText.find(' ');
  // Without a blank lBlank is npos, and substr then takes the whole text as the name.
  CommandText lCommand{std::string(aText.substr(0, lBlank)), {}};
  if (lCommand.fName.empty()) throw QueryError("No command given");
  std::string_view lRest = lBlank == std::string_view::npos ? std::string_view() : aText.substr(lBlank + 1);
  while (!(lRest = Trim(lRest)).empty()) {
    const size_t lOpen = lRest.find('(');
    if (lOpen == std::string_view::npos || Trim(lRest.substr(0, lOpen)).empty())
      throw QueryError("Expected name(value) in the arguments: " + std::string(lRest));
    int lDepth = 1;
    size_t lPos = lOpen + 1;
    for (; lPos < lRest.size() && lDepth > 0; ++lPos) {
      if (lRest[lPos] == '(') ++lDepth;
      if (lRest[lPos] == ')') --lDepth;
    }
    if (lDepth > 0) throw QueryError("Missing closing parenthesis in the arguments: " + std::string(lRest));
    const std::string lName = Fold(Trim(lRest.substr(0, lOpen)));
    // lPos stands one past the closing parenthesis, so 2 is taken off for the pair: in "a(xy)"
    // lOpen is 1 and lPos is 5, which leaves length 2.
    const std::string_view lValue = Trim(lRest.substr(lOpen + 1, lPos - lOpen - 2));
    if (lValue.find_first_of("()") != std::string_view::npos)
      throw QueryError("A parenthesis inside the value of argument " + lName + ": " + std::string(lValue));
    if (!lCommand.fArguments.emplace(lName, std::string(lValue)).second)
      throw QueryError("Argument " + lName + " given twice");
    lRest.remove_prefix(lPos);
  }
  return lCommand;
}

}  // namespace promoe::sim
