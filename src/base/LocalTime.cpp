/*
 * Converts between calendar fields and seconds since the epoch by counting days, and finds the
 * local UTC offset by reading one set of fields both as local time and as UTC. DaysFromCivil and
 * the arithmetic in UtcTimeOf mirror each other, so their constants must change together. FloorDiv
 * keeps times before 1970 on the right day.
 */
#include "base/LocalTime.h"

#include <cstdint>

namespace promoe {

namespace {

// Days from 1970-01-01 to the given day of the proleptic Gregorian calendar, in eras of 400 years
// so that no table and no loop over years is needed.
int64_t DaysFromCivil(int64_t aYear, int64_t aMonth, int64_t aDay) {
  // Years are counted from March, so the leap day falls at the end: 1970-01-01 becomes year 1969,
  // era 4, year of era 369, day of year 306, and the result is 0.
  aYear -= aMonth <= 2;
  const int64_t lEra = (aYear >= 0 ? aYear : aYear - 399) / 400;
  const int64_t lYearOfEra = aYear - lEra * 400;
  const int64_t lDayOfYear = (153 * (aMonth + (aMonth > 2 ? -3 : 9)) + 2) / 5 + aDay - 1;
  const int64_t lDayOfEra = lYearOfEra * 365 + lYearOfEra / 4 - lYearOfEra / 100 + lDayOfYear;
  return lEra * 146097 + lDayOfEra - 719468;
}

int64_t FloorDiv(int64_t aValue, int64_t aDivisor) {
  return aValue / aDivisor - (aValue % aDivisor != 0 && (aValue < 0) != (aDivisor < 0));
}

}  // namespace

std::time_t UtcSecondsOf(const std::tm& aTime) {
  const int64_t lMonths = static_cast<int64_t>(aTime.tm_year) * 12 + aTime.tm_mon;
  const int64_t lYear = FloorDiv(lMonths, 12) + 1900;
  const int64_t lMonth = lMonths - FloorDiv(lMonths, 12) * 12 + 1;
  const int64_t lDays = DaysFromCivil(lYear, lMonth, 1) + aTime.tm_mday - 1;
  return static_cast<std::time_t>(lDays * 86400 + static_cast<int64_t>(aTime.tm_hour) * 3600 +
                                  static_cast<int64_t>(aTime.tm_min) * 60 + aTime.tm_sec);
}

std::tm UtcTimeOf(std::time_t aSeconds) {
  // Rounding down keeps the second of the day in 0 to 86399: -1 gives day -1 and second 86399,
  // which is 1969-12-31 23:59:59.
  const int64_t lDays = FloorDiv(aSeconds, 86400);
  const int64_t lSecondOfDay = static_cast<int64_t>(aSeconds) - lDays * 86400;
  // The inverse of DaysFromCivil.
  const int64_t lShifted = lDays + 719468;
  const int64_t lEra = (lShifted >= 0 ? lShifted : lShifted - 146096) / 146097;
  const int64_t lDayOfEra = lShifted - lEra * 146097;
  // Takes out the leap days before dividing by 365: the last day of an era, 146096, gives 145999 /
  // 365 = 399, not 400.
  const int64_t lYearOfEra = (lDayOfEra - lDayOfEra / 1460 + lDayOfEra / 36524 - lDayOfEra / 146096) / 365;
  const int64_t lDayOfYear = lDayOfEra - (365 * lYearOfEra + lYearOfEra / 4 - lYearOfEra / 100);
  const int64_t lMonthIndex = (5 * lDayOfYear + 2) / 153;
  const int64_t lDay = lDayOfYear - (153 * lMonthIndex + 2) / 5 + 1;
  const int64_t lMonth = lMonthIndex < 10 ? lMonthIndex + 3 : lMonthIndex - 9;
  const int64_t lYear = lYearOfEra + lEra * 400 + (lMonth <= 2);
  std::tm lTime{};
  lTime.tm_year = static_cast<int>(lYear - 1900);
  lTime.tm_mon = static_cast<int>(lMonth - 1);
  lTime.tm_mday = static_cast<int>(lDay);
  lTime.tm_hour = static_cast<int>(lSecondOfDay / 3600);
  lTime.tm_min = static_cast<int>(lSecondOfDay / 60 % 60);
  lTime.tm_sec = static_cast<int>(lSecondOfDay % 60);
  return lTime;
}

long LocalOffsetSecondsAt(const std::tm& aLocal) {
  std::tm lLocal = aLocal;
  lLocal.tm_isdst = -1;
  // mktime settles daylight saving for this moment; the same fields read as UTC differ from it by the offset.
  const std::time_t lMoment = std::mktime(&lLocal);
  if (lMoment == static_cast<std::time_t>(-1)) return 0;
  // mktime has also normalised lLocal, so both sides describe the same moment.
  return static_cast<long>(UtcSecondsOf(lLocal) - lMoment);
}

}  // namespace promoe
