#pragma once

#include <string>
#include <vector>

namespace promoe {

// What a form login to the platform answered. Requests of this library carry the bearer token, so a
// session stays logged out unless someone calls Login.
class tZR_MorbelinSession {
 public:
  void AddEnvironment(std::string aValue) { fEnvironments.push_back(std::move(aValue)); }
  const std::string& GetEnvironment(size_t aIndex) const { return fEnvironments.at(aIndex); }
  void SetEnvironment(size_t aIndex, std::string aValue) { fEnvironments.at(aIndex) = std::move(aValue); }

  std::string fSessionId;
  std::string fUserDescription;
  std::string fDateFormat;
  std::string fTimeFormat;
  std::string fDecimalSeparator;
  std::string fThousandSeparator;
  std::string fLanguageDescription;
  std::string fCurrentEnvironmentName;
  std::vector<std::string> fEnvironments;
  bool fLogged = false;
};

}  // namespace promoe
