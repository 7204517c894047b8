#pragma once

#include <nlohmann/json.hpp>
#include <string>

namespace promoe::sim {

// One record of a platform class as the dataset holds it. Constant after the dataset is loaded.
struct Record {
  std::string fClassName;        // as the file names it ("kPromoLink")
  nlohmann::ordered_json fData;  // as written in the file: the answers show it in that order
  nlohmann::json fFolded;        // the same with every member name folded, for case-insensitive look-ups
};

}  // namespace promoe::sim
