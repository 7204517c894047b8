#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace promoe::sim {

// A date or date-time text of the ISO form "yyyy-mm-dd[Thh:nn[:ss[.zzz]]][Z|+hh:mm|-hh:mm]" (a blank may stand for
// the "T") as milliseconds from 0001-01-01, for comparing. The zone suffix is read and ignored: the library writes
// local time with a final "Z" and no conversion, and the dataset is written the same way.
std::optional<int64_t> ParseIsoMoment(std::string_view aText);

// Whether the text begins like an ISO date ("yyyy-mm-dd"); a literal of that form is compared as a moment.
bool LooksLikeIsoDate(std::string_view aText);

// The local time of aMoment as "yyyy-mm-ddThh:nn:ss.zzz".
std::string LocalIso(std::chrono::system_clock::time_point aMoment);
// The local time now as "yyyy-mm-ddThh:nn:ss.zzz".
std::string LocalNowIso();

}  // namespace promoe::sim
