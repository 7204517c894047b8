#pragma once

#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace promoe::sim {

// The answers of the usage-limit rule command, from "_usage.json": an array of
// {"match": {argument: value, ...}, "answer": {"applylimit": ..., "remainingnr": ..., ...}}.
// An entry matches when every argument it names was sent with that value (names and values without regard to
// case); the first matching entry answers. Without a match the answer applies no limit.
class UsageLimits {
 public:
  UsageLimits() = default;
  explicit UsageLimits(const nlohmann::json& aFile);

  // aArguments: the command's arguments, names folded. The answer always holds the seven members the library
  // reads; an entry's answer overrides the defaults of the members it names.
  nlohmann::ordered_json Answer(const std::map<std::string, std::string>& aArguments) const;

 private:
  struct Entry {
    std::map<std::string, std::string> fMatch;  // folded name -> value
    nlohmann::ordered_json fAnswer;
  };
  std::vector<Entry> fEntries;
};

}  // namespace promoe::sim
