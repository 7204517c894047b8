#pragma once

#include <string>
#include <vector>

namespace promoe::check {

// One thing the catalogue check found. An error is a value the library reads otherwise than written
// (an unknown enumeration text read as its default, a code that names nothing, a date range that ends
// before it starts); a warning is worth a look but reads as meant.
struct Finding {
  bool fError = true;
  std::string fWhere;    // file and record: "kPromoDefinition.json: definition OIL-3FOR2"
  std::string fMessage;  // "benefits[0].type: 'discountpercentag' is not a tkPromoBenefitType text ..."
};

using Findings = std::vector<Finding>;

// "error: WHERE: MESSAGE" or "warning: WHERE: MESSAGE".
std::string FormatFinding(const Finding& aFinding);

}  // namespace promoe::check
