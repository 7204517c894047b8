/*
 * Reads faults from a command-line text or a JSON object and keeps those in force in a table keyed
 * by folded target. Both readers use the same kind names and end in the same check, so a fault
 * they return has a target and, if it is a delay, a positive time. The table picks a fault for a
 * request and counts it down under one lock, so two threads cannot use up the same count.
 */
#include "Fault.h"

#include <charconv>
#include <stdexcept>

#include "CaseFold.h"

namespace promoe::sim {

namespace {

FaultKind KindFromText(std::string_view aText) {
  static const std::pair<const char*, FaultKind> kKinds[] = {
      {"none", FaultKind::none},           {"down", FaultKind::down},           {"delay", FaultKind::delay},
      {"status500", FaultKind::status500}, {"malformed", FaultKind::malformed}, {"truncated", FaultKind::truncated}};
  for (const auto& [lName, lKind] : kKinds) {
    if (SameText(aText, lName)) return lKind;
  }
  throw std::invalid_argument("unknown fault kind: " + std::string(aText) +
                              " (none, down, delay, status500, malformed, truncated)");
}

int ReadCount(std::string_view aText, const char* aWhat) {
  int lValue = 0;
  const auto [lEnd, lError] = std::from_chars(aText.data(), aText.data() + aText.size(), lValue);
  // from_chars stops at the first character it cannot use, so the end is compared too: "15x" reads
  // 15 but leaves lEnd at the "x" and is refused. A number too large for int sets lError.
  if (aText.empty() || lError != std::errc() || lEnd != aText.data() + aText.size() || lValue < 0)
    throw std::invalid_argument(std::string(aWhat) + " must be a whole number of at least 0: " + std::string(aText));
  return lValue;
}

void Check(const Fault& aFault) {
  if (aFault.fTarget.empty()) throw std::invalid_argument("the fault target is empty");
  if (aFault.fKind == FaultKind::delay && aFault.fDelayMs <= 0)
    throw std::invalid_argument("a delay needs a number of milliseconds");
}

}  // namespace

Fault ParseFaultSpec(std::string_view aSpec) {
  Fault lFault;
  const size_t lAt = aSpec.find('@');
  if (lAt != std::string_view::npos) lFault.fTarget = std::string(aSpec.substr(lAt + 1));
  // Without an '@' lAt is npos, so this takes the whole text and the target keeps its default. The
  // colon is searched for only in this part, so a target may contain one. "delay:1500@kStore"
  // gives delay, 1500 and "kStore".
  const std::string_view lKindAndMs = aSpec.substr(0, lAt);
  const size_t lColon = lKindAndMs.find(':');
  lFault.fKind = KindFromText(lKindAndMs.substr(0, lColon));
  if (lColon != std::string_view::npos) lFault.fDelayMs = ReadCount(lKindAndMs.substr(lColon + 1), "ms");
  Check(lFault);
  return lFault;
}

Fault FaultFromJson(const nlohmann::json& aJson) {
  if (!aJson.is_object() || !aJson.contains("kind") || !aJson["kind"].is_string())
    throw std::invalid_argument("a fault is an object with a \"kind\"");
  Fault lFault;
  lFault.fKind = KindFromText(aJson["kind"].get<std::string>());
  const auto lNumber = [&](const char* aKey) {
    const auto lIt = aJson.find(aKey);
    if (lIt == aJson.end()) return 0;
    // The range is tested in 64 bits before narrowing to int, so 3000000000 is refused instead of
    // changing its value. A missing key has already given 0.
    if (!lIt->is_number_integer() || lIt->get<int64_t>() < 0 || lIt->get<int64_t>() > INT32_MAX)
      throw std::invalid_argument(std::string("\"") + aKey + "\" must be a whole number of at least 0");
    return lIt->get<int>();
  };
  lFault.fDelayMs = lNumber("ms");
  lFault.fCount = lNumber("count");
  if (aJson.contains("target")) {
    if (!aJson["target"].is_string()) throw std::invalid_argument("\"target\" must be a text");
    lFault.fTarget = aJson["target"].get<std::string>();
  }
  Check(lFault);
  return lFault;
}

void FaultTable::Set(const Fault& aFault) {
  std::lock_guard lLock(fMutex);
  if (aFault.fKind == FaultKind::none)
    fFaults.erase(Fold(aFault.fTarget));
  else
    fFaults[Fold(aFault.fTarget)] = aFault;
}

void FaultTable::Clear() {
  std::lock_guard lLock(fMutex);
  fFaults.clear();
}

std::optional<Fault> FaultTable::Take(const std::string& aClassName, const std::string& aCommand) {
  std::lock_guard lLock(fMutex);
  for (const std::string& lTarget : {Fold(aClassName), Fold(aCommand), std::string("*")}) {
    if (lTarget.empty()) continue;
    const auto lIt = fFaults.find(lTarget);
    if (lIt == fFaults.end()) continue;
    // Copied first because the erase below destroys the entry; the caller sees the count from
    // before this request. A count of 1 is handed out once and erased, while 0 is not decremented
    // and stays. Only the matched fault is counted down, so a "*" fault keeps its count while a
    // class fault answers.
    const Fault lFault = lIt->second;
    if (lIt->second.fCount > 0 && --lIt->second.fCount == 0) fFaults.erase(lIt);
    return lFault;
  }
  return std::nullopt;
}

}  // namespace promoe::sim
