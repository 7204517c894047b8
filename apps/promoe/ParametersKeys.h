#pragma once

#include <span>
#include <string_view>

namespace promoe {

// How the library reads a Parameters key.
enum class KeyForm {
  Text,             // taken as it stands
  Switch,           // on only for exactly "1"
  OnUnlessZero,     // on unless exactly "0"
  Integer,          // a whole number when not empty
  PositiveInteger,  // a whole number of at least 1 when not empty
  RetryCount,       // a whole number to which 1 can be added: the number of attempts is NrRetry + 1
  StoreList,        // store codes separated by ";", read up to the first empty item
  TraceLevel,       // full, decisions or off when not empty
};

struct ParametersKey {
  std::string_view fName;
  // Must be present (the four platform and store keys) or, for the two integers the start-up reports carry,
  // must be present and a whole number.
  bool fRequired;
  KeyForm fForm;
  std::string_view fDefault;  // what an absent or empty key means; "" where the key is required
  std::string_view fMeaning;
};

// Every key OPEN reads, in the order of the sample Parameters file.
std::span<const ParametersKey> ParametersKeys();

// The key of that name, or nullptr.
const ParametersKey* FindParametersKey(std::string_view aName);

}  // namespace promoe
