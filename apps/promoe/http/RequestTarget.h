#pragma once

#include <map>
#include <string>
#include <string_view>

namespace promoe {

// A request target split into its path and its query parameters, percent-decoded ("+" is a blank in the
// query). A parameter named twice keeps its first value; a malformed escape stays as it was written.
struct ParsedRequestTarget {
  std::string fPath;
  std::map<std::string, std::string, std::less<>> fQuery;

  // The parameter's value, or aDefault when the query has none.
  std::string Get(std::string_view aName, std::string aDefault = std::string()) const;
};

ParsedRequestTarget ParseRequestTarget(std::string_view aTarget);

}  // namespace promoe
