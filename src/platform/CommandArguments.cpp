/*
 * Joins arguments into one text and remembers the first one that must not be sent.
 */
#include "platform/CommandArguments.h"

namespace promoe {

CommandArguments& CommandArguments::Add(std::string_view aName, std::string_view aValue) {
  // Appending goes on after a refusal, so the caller must check Refusal() before sending Text().
  if (fRefusal.empty() && aValue.find_first_of("()") != std::string_view::npos) {
    fRefusal = "argument " + std::string(aName) + " [" + std::string(aValue) +
               "] holds a parenthesis, which would change the command's arguments";
  }
  if (!fText.empty()) fText += ' ';
  fText.append(aName).append("(").append(aValue).append(")");
  return *this;
}

}  // namespace promoe
