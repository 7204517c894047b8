#pragma once

#include <string>

namespace promoe::bench {

// The floor of an evaluation: seconds that pugixml alone takes to parse aText and serialize it
// again, averaged over enough repetitions to last a tenth of a second. Remembered per text.
double PugixmlRoundTripSeconds(const std::string& aText);

}  // namespace promoe::bench
