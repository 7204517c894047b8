/*
 * Loads usage-limit rules and answers a command from the first rule that fits. The constructor
 * folds the argument names, and Answer looks them up as they are, so its caller must pass folded
 * names.
 */
#include "UsageLimits.h"

#include <stdexcept>

#include "CaseFold.h"

namespace promoe::sim {

UsageLimits::UsageLimits(const nlohmann::json& aFile) {
  if (!aFile.is_array()) throw std::runtime_error("must hold an array of rules");
  for (const auto& lEntry : aFile) {
    // A rule without "match" gets an empty object and fits every command; one without "answer"
    // gets null and is refused below.
    const auto lMatch = lEntry.value("match", nlohmann::json::object());
    const auto lAnswer = lEntry.value("answer", nlohmann::ordered_json());
    if (!lMatch.is_object() || !lAnswer.is_object())
      throw std::runtime_error("each rule needs a \"match\" object and an \"answer\" object: " + lEntry.dump());
    Entry lRule{{}, lAnswer};
    // Values that are not texts are kept as their JSON text, so the number 5 matches the argument
    // "5".
    for (const auto& [lName, lValue] : lMatch.items())
      lRule.fMatch[Fold(lName)] = lValue.is_string() ? lValue.get<std::string>() : lValue.dump();
    fEntries.push_back(std::move(lRule));
  }
}

nlohmann::ordered_json UsageLimits::Answer(const std::map<std::string, std::string>& aArguments) const {
  nlohmann::ordered_json lAnswer = {{"applylimit", false},
                                    {"applylimitnr", false},
                                    {"remainingnr", 0},
                                    {"applylimitdiscountamount", false},
                                    {"remainingdiscountamount", 0},
                                    {"applylimitamountbeforediscount", false},
                                    {"remainingamountbeforediscount", 0}};
  for (const Entry& lEntry : fEntries) {
    bool lMatches = true;
    for (const auto& [lName, lValue] : lEntry.fMatch) {
      const auto lSent = aArguments.find(lName);
      if (lSent == aArguments.end() || !SameText(lSent->second, lValue)) {
        lMatches = false;
        break;
      }
    }
    if (!lMatches) continue;
    for (const auto& [lName, lValue] : lEntry.fAnswer.items()) lAnswer[lName] = lValue;
    // Later rules are not consulted, so a specific rule must stand before a general one.
    break;
  }
  return lAnswer;
}

}  // namespace promoe::sim
