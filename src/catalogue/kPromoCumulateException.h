#pragma once

#include <string>

namespace promoe {

// A definition, or a whole promotion group, named by a cumulation exception or a usage-limit list.
struct kPromoCumulateException {
  std::string fPromoGroup_Code;
  std::string fPromo_Code;
};

}  // namespace promoe
