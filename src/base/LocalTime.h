#pragma once

#include <ctime>

namespace promoe {

// Calendar times in UTC and in the system's local time zone. The UTC conversions are plain calendar
// arithmetic (proleptic Gregorian, no leap seconds), so they answer the same on every system.

// Seconds since 1970-01-01 00:00:00 UTC of aTime read as a UTC calendar time; the fields may be out of
// their ranges as mktime allows (a month of 13 is January of the next year).
std::time_t UtcSecondsOf(const std::tm& aTime);
// The UTC calendar time of aSeconds since the epoch.
std::tm UtcTimeOf(std::time_t aSeconds);
// The local calendar time of aSeconds since the epoch, as the system's time zone rules give it.
std::tm LocalTimeOf(std::time_t aSeconds);
// Offset from UTC in seconds (east positive) of the local calendar time aLocal, daylight saving
// settled by the system; 0 when the system cannot place the time.
long LocalOffsetSecondsAt(const std::tm& aLocal);

}  // namespace promoe
