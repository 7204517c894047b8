#pragma once

#include <map>
#include <string>
#include <string_view>

namespace promoe::sim {

// The "commands" parameter of the command endpoint: a command name and its arguments,
// "IsInCluster classname(kLoyaltyCustomer) clusterid(C1) fieldvalue(0042)".
struct CommandText {
  std::string fName;
  std::map<std::string, std::string> fArguments;  // folded name -> value as written (trimmed)

  // The argument's value, or aDefault when it was not sent.
  std::string Argument(const std::string& aFoldedName, const std::string& aDefault = "") const;
};

// Argument values extend to the parenthesis that balances their opening one; quotes have no special meaning here.
// Throws QueryError for an empty command, an argument without its parentheses, a value that holds a
// parenthesis, or an argument given twice: each is how a value that closed its argument early would show.
CommandText ParseCommandText(std::string_view aText);

}  // namespace promoe::sim
