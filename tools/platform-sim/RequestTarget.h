#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace promoe::sim {

// A request target split into its decoded path segments and query parameters.
struct RequestTarget {
  std::vector<std::string> fSegments;         // "/env/api/data/kStore" -> env, api, data, kStore
  std::map<std::string, std::string> fQuery;  // folded name -> decoded value ("+" reads as a blank)
  std::string fDecoded;                       // the whole target with its %XX sequences decoded
};

RequestTarget ParseRequestTarget(std::string_view aTarget);

// %XX sequences decoded; a malformed one stays as written.
std::string PercentDecode(std::string_view aText, bool aPlusIsBlank);

}  // namespace promoe::sim
