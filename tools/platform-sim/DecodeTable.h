#pragma once

#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

namespace promoe::sim {

// The texts that decode(...) gives for the stored values of enumerated fields, from "_decode.json":
// {"filtertype": {"1": "List", "2": "Filter"}}. Field names and values match without regard to case.
class DecodeTable {
 public:
  DecodeTable() = default;
  explicit DecodeTable(const nlohmann::json& aFile);

  // The text for the value of the field; none when the table has no entry for it.
  std::optional<std::string> Decode(const std::string& aField, const std::string& aValue) const;

 private:
  std::map<std::string, std::map<std::string, std::string>> fTexts;  // folded field -> folded value -> text
};

}  // namespace promoe::sim
